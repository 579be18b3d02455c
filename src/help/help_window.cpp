// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_window.h"

#include "widgets/fonts.h"
#include "widgets/without_access_keys.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
// The help text's box: no access keys, and one difference from Qt's own.
class HelpTextEdit : public WithoutAccessKeys<QPlainTextEdit> {
public:
    using WithoutAccessKeys::WithoutAccessKeys;

protected:
    // Under X11 a paste with no program owning the clipboard hands the text
    // box data without a single format, and Qt's text control reads the
    // first format regardless, which crashes. Such a paste has nothing to
    // insert anyway.
    static bool holdsData(const QMimeData* source) { return source && !source->formats().isEmpty(); }
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return holdsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (holdsData(source)) QPlainTextEdit::insertFromMimeData(source);
    }
};

// The help text, line by line; blanks at the ends of lines belong to it.
const QStringList HelpLines = {
    "Spielprinzip",
    "------------------",
    "Ziel ist es, die verborgenen Minen zu finden, ",
    "jedoch muss man dreidimensional denken, d.h. es ",
    "können bis zu 26 Minen um ein Feld liegen.",
    "Mit der linken Maustaste werden Felder ",
    "aufgedeckt, mit der rechte werden sie mit einen '?'  ",
    "markiert.",
    "Die Zahlen geben an, wieviele Minen um ein Feld ",
    "verteilt liegen.",
    "Mit Bild-Auf und Bild-Ab oder den Auf- und ",
    "Ab-Buttons kann die angezeigte Eben gewechselt ",
    "werden.",
    "",
    "Spielziel",
    "-------------",
    "Es sollen alle Felder, auf denen sich keine Mine ",
    "befindet, aufgedeckt werden.",
    "",
    "Spielende",
    "----------------",
    "Falls das Spielziel erreicht wird und die erreichte ",
    "Zeit besser ist als die Zeit im Highscore, so kann ",
    "man sich dort eintragen. Dies gilt jedoch nur, falls ",
    "die Option 'Rückgängig' nicht genutzt wurde.",
    "Nach einer Explosion gilt:",
    "- ein X zeigt eine explodierte Mine",
    "- ein M zeigt eine markierte Mine",
    "- ein x zeigt eine unentdeckte Mine",
    "- ein ? zeigt eine falsche Markierung",
};
}  // namespace

TForm3::TForm3(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form3");
    setWindowTitle("Hilfe");
    setFont(designFont("MS Sans Serif", 11));
    move(204, 136);
    setFixedSize(266, 315);

    Memo1 = new HelpTextEdit(this);
    Memo1->setGeometry(0, 0, 265, 313);
    Memo1->setAccessibleName("Hilfetext");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Memo1->setPalette(palette);
    Memo1->setPlainText(HelpLines.join('\n'));
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    // Escape does what the close box does: the window hides, its text stays.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) close();
    else QWidget::keyPressEvent(event);
}

void TForm3::showEvent(QShowEvent* event) {
    fitLinesToRows();
    // Glyphs measure a little differently at each screen's pixel ratio.
    if (!followsScreens_ && windowHandle()) {
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm3::fitLinesToRows);
        followsScreens_ = true;
    }
    QWidget::showEvent(event);
}

// Each of the text's lines was written to fit the box on one row. The faces
// that stand in for the design's are wider: where the widest line would
// wrap, the face is drawn just as much narrower as it takes. The box still
// wraps whatever a player types past its edge.
void TForm3::fitLinesToRows() {
    QFont font = this->font();
    const QFontMetricsF metrics(font, Memo1->viewport());
    qreal widest = 0;
    for (const QString& line : HelpLines) widest = std::max(widest, metrics.horizontalAdvance(line));
    // The document's margins, and a pixel for the cursor at a line's end.
    const qreal room = Memo1->viewport()->width() - 2 * Memo1->document()->documentMargin() - 1;
    if (widest > room) font.setStretch(static_cast<int>(std::floor(100 * room / widest)));
    Memo1->setFont(font);
}

#include "moc_help_window.cpp"
