// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/error_reporter.h"

#include "scores/score_store.h"

#include <cerrno>
#include <cstdio>

#include <QMessageBox>
#include <QPushButton>

namespace {
// Where a folder, a pipe or a device stands in the file's place, nothing
// the game does helps: the player has to move it away.
bool oddFileInItsPlace(const ScoreIoError& error) {
    // A folder may come under either kind; EISDIR under a third kind does not count here and is
    // worded by that kind.
    return error.kind() == ScoreIoError::Kind::NotRegularFile ||
           (error.kind() == ScoreIoError::Kind::System && error.code() == EISDIR);
}

// The first line: what became of the file, in the player's words.
QString cause(const ScoreIoError& error) {
    // The quotation marks come with the name, so the sentences below hold a bare %1. An error
    // without a file name speaks of ScoreFileName.
    const QString file = QString("\"%1\"").arg(QString::fromStdString(error.file().empty() ? ScoreFileName : error.file()));
    using Kind = ScoreIoError::Kind;
    // Has to come before the switches: a folder reported as System would otherwise get the general
    // sentence for its step. The code, not the kind, tells a folder from a special file.
    if (oddFileInItsPlace(error))
        return error.code() == EISDIR ? QString("An der Stelle der Highscore-Datei %1 steht ein Ordner.").arg(file)
                                      : QString("An der Stelle der Highscore-Datei %1 steht eine Sonderdatei "
                                                "(etwa ein Gerät oder eine Pipe).")
                                            .arg(file);
    // Kinds that say enough by themselves return here; those that break are worded by the step
    // that failed.
    switch (error.kind()) {
    case Kind::Damaged: return QString("Die Highscore-Datei %1 ist beschädigt.").arg(file);
    case Kind::LockHeld: return QString("Die Highscore-Datei %1 ist gerade gesperrt.").arg(file);
    case Kind::LockBlocked:  // the file is the lock file here
        return QString("Die Highscore-Datei kann nicht gesperrt werden: ihre Sperrdatei %1 steht im Weg.").arg(file);
    case Kind::ForeignLink:
        return QString("Die Highscore-Datei %1 ist eine Verknüpfung eines anderen Benutzers; das Spiel folgt ihr "
                       "nicht und speichert dort nichts.")
            .arg(file);
    case Kind::FolderKeepsFiles:  // and here
        return QString("Die Highscore-Datei kann nicht gesperrt werden: ihre Sperrdatei %1 bliebe liegen.").arg(file);
    case Kind::Unlocked:
        return QString("Die Highscore-Datei %1 kann nicht gegen andere Kopien des Spiels gesperrt werden.").arg(file);
    case Kind::ShortRead: return QString("Die Highscore-Datei %1 kann nicht ganz gelesen werden.").arg(file);
    case Kind::ShortWrite:  // said by its step, as every failure of a write
    // Already answered above; listed so that the switch names this kind without needing a default.
    case Kind::NotRegularFile:
    case Kind::System: break;
    }
    switch (error.step()) {
    case ScoreIoError::Step::Reading: return QString("Die Highscore-Datei %1 kann nicht gelesen werden.").arg(file);
    case ScoreIoError::Step::Writing: return QString("In die Highscore-Datei %1 kann nicht geschrieben werden.").arg(file);
    case ScoreIoError::Step::Unknown: break;
    }
    // Reached when the step is Unknown, so that the player still gets a sentence naming the file.
    return QString("Die Highscore-Datei %1 kann nicht gelesen oder geschrieben werden.").arg(file);
}

// The second line, where the player can mend the cause: what to do.
QString remedy(const ScoreIoError& error) {
    // The same test as in cause, so that the advice fits the sentence shown above it.
    if (oddFileInItsPlace(error))
        return QString("Bitte %1 umbenennen oder entfernen; dann legt das Spiel die Datei dort neu an.")
            .arg(error.code() == EISDIR ? "den Ordner" : "die Sonderdatei");
    switch (error.kind()) {
    case ScoreIoError::Kind::LockBlocked:
        return "Bitte die Sperrdatei umbenennen oder entfernen; dann sperrt das Spiel die Highscore-Datei wieder "
               "selbst.";
    case ScoreIoError::Kind::ForeignLink:
        return "Bitte die Verknüpfung entfernen oder das Spiel in einem Ordner starten, in den nur Sie schreiben "
               "dürfen.";
    case ScoreIoError::Kind::FolderKeepsFiles:
        return "Bitte dem Ordner das Recht geben, Dateien zu entfernen, und die Sperrdatei entfernen; dann sperrt "
               "das Spiel die Highscore-Datei wieder selbst.";
    // An empty string means there is no advice, as for LockHeld; errorText then drops the whole
    // paragraph.
    default: return {};
    }
}
}  // namespace

QString errorText(const ScoreIoError& error) {
    // Builds up to three paragraphs: the cause, the remedy if there is one, and the technical
    // message last.
    QString text = cause(error) + "\n\n";
    if (const QString what = remedy(error); !what.isEmpty()) text += what + "\n\n";
    // Every message is a sentence without its full stop, which the box adds.
    const QString message = QString::fromUtf8(error.what());
    // An Unlocked error is shown without its code; every other kind gets the number in front.
    if (error.kind() == ScoreIoError::Kind::Unlocked) return text + message + '.';
    // Code 13 with the message "Permission denied" ends the text with "E/A-Fehler 13: Permission
    // denied." The message is put in last, so a %1 inside it stays as it is.
    return text + QString("E/A-Fehler %1: %2.").arg(error.code()).arg(message);
}

void MessageBoxReporter::report(const ScoreIoError& error) {
    // Blocks until the player closes the box, and needs a running application object.
    QMessageBox::critical(nullptr, "Quaderfeld", errorText(error), QMessageBox::Ok);
}

bool MessageBoxReporter::offerRetry(const ScoreIoError& error) {
    // Starts without standard buttons, since the two choices below carry their own captions.
    QMessageBox box(QMessageBox::Critical, "Quaderfeld",
                    errorText(error) + "\n\nDer Name ist noch nicht eingetragen.", QMessageBox::NoButton);
    // The box owns its buttons, so this pointer is good for the comparison below only while the
    // box lives.
    QPushButton* retry = box.addButton("&Noch einmal versuchen", QMessageBox::AcceptRole);
    box.addButton("&Ohne Eintrag beenden", QMessageBox::DestructiveRole);
    // Pressing Enter tries again, so giving up the entry takes a deliberate choice.
    box.setDefaultButton(retry);
    box.exec();
    // Only the retry button gives true; any other outcome means going on without the entry.
    return box.clickedButton() == retry;
}

void StandardErrorReporter::report(const ScoreIoError& error) {
    // The same text as in the box, blank lines included, with the program's name in front of the
    // first line only.
    std::fprintf(stderr, "quaderfeld: %s\n", qUtf8Printable(errorText(error)));
}

bool StandardErrorReporter::offerRetry(const ScoreIoError& error) {
    // Nobody can be asked here, so the error is printed and the answer is fixed: a caller that
    // repeats while this returns true stops after one failure.
    report(error);
    return false;
}
