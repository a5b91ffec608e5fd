#pragma once

#include <QString>

// The pupil's name as the name box keeps it: at most kPupilNameLength characters as a person
// counts them (an emoji or a letter with its accents is one, however many UTF-16 units it
// takes), and no control or bidirectional-format characters, which would change the printed
// line (a right-to-left override mirrors it) without showing in the box.

constexpr int kPupilNameLength = 15;

// True for the characters a name never keeps: controls (tab, line feed, escape, ...), line and
// paragraph separators, and the marks, embeddings, overrides and isolates that steer the
// direction of the text. Letters of right-to-left scripts are not among them.
bool isStrippedFromName(char32_t c);

struct EditedName {
    QString text;
    int cursor = 0;
};

// The box's text after an edit, with the cursor where the edit left it: the stripped
// characters are taken out, then, when more than maxLength characters remain, those just
// before the cursor go (what was typed or pasted last), so typing stops at the limit and a
// long pasted text is cut, never in the middle of a character.
EditedName fitPupilName(const QString &text, int cursor, int maxLength = kPupilNameLength);

// The name as the certificate writes it and the record book keeps it: first character in upper
// case, the rest in lower case, by Unicode rules: "ÀNGELA" becomes "Àngela", "maria rosa"
// becomes "Maria rosa". An empty name stays empty.
QString normalisePupilName(const QString &name);
