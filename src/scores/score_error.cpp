// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_error.h"

#include <cerrno>

// Builds the errors of the high-score file and their German texts. The constructor is private, so
// other code gets an error through the static functions, which pair a kind with its number and
// message. fromSystem() looks its message up in systemErrorMessage(), while the others bring fixed
// ones. Errors about a lock file or a link call during() themselves; the rest have an unknown step
// and an empty file until a caller adds them through during().
ScoreIoError::ScoreIoError(Kind kind, int code, const std::string& message)
    : std::runtime_error(message), kind_(kind), code_(code) {}

// Changes this error in place and hands it back for chaining. A second call overwrites the step
// and the file of the first.
ScoreIoError& ScoreIoError::during(Step step, const std::filesystem::path& file) {
    step_ = step;
    // A player looks for the file by its whole path; where the current
    // folder is gone, the path as the game knows it must do.
    std::error_code noFolder;
    // This overload reports through `noFolder` and does not throw for a missing current folder. It
    // puts the current folder before a relative path, follows no links and does not need the file
    // to exist.
    const std::filesystem::path whole = std::filesystem::absolute(file, noFolder);
    file_ = (noFolder ? file : whole).string();
    return *this;
}

// The System kind marks the code as an errno value, which is what lets systemError() hand it back;
// for every other kind that function gives 0.
ScoreIoError ScoreIoError::fromSystem(int errorNumber) {
    return {Kind::System, errorNumber, systemErrorMessage(errorNumber)};
}

ScoreIoError ScoreIoError::shortRead() {
    return {Kind::ShortRead, 100, "Die Datei ist zu kurz: über das Dateiende hinaus gelesen"};
}

ScoreIoError ScoreIoError::shortWrite() {
    return {Kind::ShortWrite, 101, "Nicht alle Daten konnten geschrieben werden"};
}

ScoreIoError ScoreIoError::notRegularFile() {
    return {Kind::NotRegularFile, 102, "Keine gewöhnliche Datei (sondern etwa ein Gerät oder eine Pipe)"};
}

ScoreIoError ScoreIoError::lockHeld() {
    return {Kind::LockHeld, 103,
            "Eine andere Kopie des Spiels schreibt sie gerade. Bitte gleich noch einmal versuchen"};
}

ScoreIoError ScoreIoError::damaged() {
    return {Kind::Damaged, 104,
            "Einträge mit unmöglichen Zeiten zählen als leere Einträge (9999 s), bis der nächste Eintrag die "
            "Datei wieder in Ordnung bringt"};
}

ScoreIoError ScoreIoError::unlocked() {
    return {Kind::Unlocked, 105,
            "Der Eintrag ist gespeichert, aber ohne Sperre: dieser Ordner erlaubt keine. Speichern zwei Kopien des "
            "Spiels hier zugleich, kann die eine den Eintrag der anderen überschreiben"};
}

// The obstacle chooses only the text. Kind and code are the same for both, so a caller cannot tell
// the two apart by them.
ScoreIoError ScoreIoError::lockBlocked(const std::filesystem::path& lockFile, Obstacle obstacle) {
    ScoreIoError error{Kind::LockBlocked, 106,
                       obstacle == Obstacle::NoLockFile
                           ? "Dort steht keine Sperrdatei des Spiels, sondern ein Ordner, eine Verknüpfung oder eine "
                             "Sonderdatei"
                           : "Dort steht die verwaiste Sperrdatei eines anderen Benutzers, die das Spiel nicht "
                             "entfernen darf"};
    error.during(Step::Writing, lockFile);
    // Returned by its own name, the local error can be moved or built in place. Returning the
    // reference that during() gives would copy it.
    return error;
}

ScoreIoError ScoreIoError::foreignLink(const std::filesystem::path& link) {
    ScoreIoError error{Kind::ForeignLink, 107,
                       "Die Verknüpfung gehört einem anderen Benutzer, und in ihren Ordner darf jeder schreiben: ihr "
                       "zu folgen könnte eine fremde Datei überschreiben"};
    // The path recorded is that of the link itself, not of the file it leads to.
    error.during(Step::Writing, link);
    return error;
}

ScoreIoError ScoreIoError::folderKeepsFiles(const std::filesystem::path& lockFile) {
    ScoreIoError error{Kind::FolderKeepsFiles, 108,
                       "Der Ordner erlaubt, Dateien anzulegen, aber nicht, sie zu entfernen oder umzubenennen"};
    error.during(Step::Writing, lockFile);
    return error;
}

// Every case needs a number of its own, because two names for one number in the same switch do not
// compile. Check aliases on each platform before adding one.
std::string systemErrorMessage(int errorNumber) {
    switch (errorNumber) {
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case EACCES: return "Keine Berechtigung";
    case EPERM: return "Die Operation ist nicht erlaubt";
    case EROFS: return "Das Dateisystem ist nur lesbar";
    case ENOSPC: return "Kein Platz mehr auf dem Gerät";
#ifdef EDQUOT
    // Not every system defines this name, so the case is there only where the headers have it.
    case EDQUOT: return "Das Speicherkontingent ist erschöpft";
#endif
    case EFBIG: return "Die Datei ist zu groß";
    case EISDIR: return "Ist ein Verzeichnis";
    case ENOTDIR: return "Ist kein Verzeichnis";
    // Besides a ring of links, open gives this for a link in the last place of the path when
    // O_NOFOLLOW is set.
    case ELOOP: return "Zu viele Ebenen aus symbolischen Verknüpfungen";
    case ENXIO: return "Kein solches Gerät oder keine solche Adresse";
    case EIO: return "Eingabe-/Ausgabefehler";
    case EMFILE: return "Zu viele offene Dateien";
    case ENFILE: return "Zu viele offene Dateien im System";
    case EBUSY: return "Das Gerät oder die Ressource ist belegt";
    case ETXTBSY: return "Das Programm wird gerade ausgeführt";
    case EINTR: return "Unterbrechung während des Betriebssystemaufrufs";
    // readLinkTarget() sets this as well, for a link target that fills its buffer.
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    // Comes from a rename or hard link whose two names lie on different file systems.
    case EXDEV: return "Ungültige Verknüpfung über Gerätegrenzen hinweg";
#ifdef ESTALE
    case ESTALE: return "Veraltete Dateizugriffsnummer: die Datei auf dem Netzlaufwerk ist nicht mehr erreichbar";
#endif
    case ENOTCONN: return "Der Transportendpunkt ist nicht verbunden";
    // linkUnnamedFile() also answers with this where the system has no O_TMPFILE.
    case EOPNOTSUPP: return "Die Operation wird nicht unterstützt";
    case ENOLCK: return "Keine Sperren verfügbar";
    // The same number as EWOULDBLOCK on most systems; a lock that another
    // copy holds is reported by ScoreIoError::lockHeld, never as this.
    case EAGAIN: return "Die Ressource ist zur Zeit nicht verfügbar";
    case ECANCELED: return "Der Vorgang wurde abgebrochen";
    case EINVAL: return "Ungültiges Argument";
    case ENOMEM: return "Nicht genügend Hauptspeicher verfügbar";
    case EMLINK: return "Zu viele Verknüpfungen";
    case EEXIST: return "Die Datei existiert bereits";
    case ETIMEDOUT: return "Zeitüberschreitung: das Netzlaufwerk antwortet nicht";
#ifdef EHOSTDOWN
    case EHOSTDOWN: return "Der Rechner mit dem Netzlaufwerk ist nicht erreichbar";
#endif
    case ENOBUFS: return "Kein Pufferspeicher mehr verfügbar";
    case EOVERFLOW: return "Der Wert ist zu groß für den Datentyp";
    case ENODEV: return "Kein solches Gerät: der Datenträger ist nicht verfügbar";
    // The number is kept in the text so that an unlisted error can still be looked up: 200 ends in
    // "(Nummer 200)". An errno of 0 lands here too.
    default: return "Unbekannter Fehler des Betriebssystems (Nummer " + std::to_string(errorNumber) + ")";
    }
}
