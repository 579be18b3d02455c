// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/error_reporter.h"

#include "scores/score_store.h"

#include <QMessageBox>
#include <QPushButton>

QString errorText(const ScoreIoError& error) {
    if (error.kind() == ScoreIoError::Kind::Unlocked)
        return QString("Die Highscore-Datei \"%1\" kann nicht gegen andere Kopien des Spiels gesperrt werden.\n\n%2.")
            .arg(ScoreFileName)
            .arg(QString::fromUtf8(error.what()));
    return QString("Die Highscore-Datei \"%1\" konnte nicht gelesen oder geschrieben werden.\n\nE/A-Fehler %2: %3")
        .arg(ScoreFileName)
        .arg(error.code())
        .arg(QString::fromUtf8(error.what()));
}

void MessageBoxReporter::report(const ScoreIoError& error) {
    QMessageBox::critical(nullptr, "Quaderfeld", errorText(error), QMessageBox::Ok);
}

bool MessageBoxReporter::offerRetry(const ScoreIoError& error) {
    QMessageBox box(QMessageBox::Critical, "Quaderfeld",
                    errorText(error) + "\n\nDer Name ist noch nicht eingetragen.", QMessageBox::NoButton);
    QPushButton* retry = box.addButton("&Noch einmal versuchen", QMessageBox::AcceptRole);
    box.addButton("&Ohne Eintrag beenden", QMessageBox::DestructiveRole);
    box.setDefaultButton(retry);
    box.exec();
    return box.clickedButton() == retry;
}
