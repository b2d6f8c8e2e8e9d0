#pragma once

#include <QString>

// The rules an account's e-mail address and password follow, in one place: the sign-in forms
// check them before asking the account service, and the embedded account service enforces
// the same ones.
namespace AccountRules {

// The e-mail pattern: [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,64}
QString emailPattern();

// True when some part of `text` matches the pattern (an unanchored search: what the forms
// accept).
bool containsEmailAddress(const QString &text);
// True when the whole of `text` matches the pattern and it is at most 254 characters long
// (what the account service stores).
bool isEmailAddress(const QString &text);

// Number of user-perceived characters (grapheme clusters).
qsizetype characterCount(const QString &text);

// A password needs this many user-perceived characters.
constexpr int minimumPasswordLength = 6;
bool isLongEnoughPassword(const QString &password);

} // namespace AccountRules
