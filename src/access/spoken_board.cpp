// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/spoken_board.h"

#include "engine/cell.h"

namespace {
// Only exactly 1 takes the singular, so 0 gives "0 Minen".
QString counted(int number, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(number).arg(QString::fromUtf8(number == 1 ? one : many));
}
}  // namespace

// A pause is answered before the cell is read, so neither its state nor a mine can slip out, even
// by way of cellName.
QString cellContents(const GameState& game, CellPos cell) {
    // After a loss the picture shows the mines, and which marks were right.
    if (game.Paused) return QStringLiteral("verdeckt von der Pause");
    const std::int32_t value = fieldAt(game, cell);
    const bool minesShown = !game.Alive;
    switch (stateOf(value)) {
    case CellState::Marked:
        if (!minesShown) return QStringLiteral("mit ? markiert");
        return isMine(value) ? QStringLiteral("Mine, richtig markiert") : QStringLiteral("mit ? markiert, keine Mine");
    case CellState::Hidden:
        // Without a mine the cell stays "verdeckt" even after a loss.
        return minesShown && isMine(value) ? QStringLiteral("Mine") : QStringLiteral("verdeckt");
    case CellState::Open:
        // Tested before the count, so that an opened mine is never spoken as a number of
        // neighbours.
        if (isMine(value)) return QStringLiteral("explodierte Mine");
        if (countOf(value) == 0) return QStringLiteral("offen, keine Mine rundum");
        return QStringLiteral("offen, %1 rundum").arg(counted(countOf(value), "Mine", "Minen"));
    }
    // Reached only by a state outside the three cases; the description is then empty.
    return {};
}

QString describeBoard(const GameState& game) {
    if (game.Paused) return QStringLiteral("Pause: das Spielfeld ist verdeckt");
    // One arg call fills every %2, so an edge of 9 gives "Ebene 1 von 9" and "9 × 9 × 9" for Layer
    // 0.
    return QStringLiteral("Ebene %1 von %2 eines Würfels aus %2 × %2 × %2 Feldern; %3 und %4 übrig")
        .arg(game.Layer + 1)
        .arg(edgeOf(game))
        .arg(counted(game.MinesLeft, "Mine", "Minen"), counted(game.CellsLeft, "Feld", "Felder"));
}

// The place is spoken even during a pause: column 2, row 1, layer 0 gives "Spalte 3, Zeile 2,
// Ebene 1: verdeckt von der Pause".
QString cellName(const GameState& game, CellPos cell) {
    return QStringLiteral("Spalte %1, Zeile %2, Ebene %3: %4")
        .arg(cell.column + 1)
        .arg(cell.row + 1)
        .arg(cell.layer + 1)
        .arg(cellContents(game, cell));
}

// A letter key's code is its letter's (Qt 6.11 no longer makes a QChar of a key).
QString markKeyName() { return QString(QChar(static_cast<char16_t>(MarkKey))); }

// The mark letter follows MarkKey; the other keys are fixed text, to be changed by hand with the
// keys themselves.
QString cellKeysHelp() {
    return QStringLiteral("Pfeiltasten wählen ein Feld, Bild auf und Bild ab die Ebene; "
                          "Leertaste oder Eingabe öffnet das Feld, %1 markiert es mit ?")
        .arg(markKeyName());
}
