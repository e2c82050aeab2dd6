// Reading the update file: the value between a tag's opening and closing tags.
#include "update/update_window.h"

namespace quorrel {

std::string updateWindow::startTag(const std::string& name) {
    return RuntimeAddString(RuntimeAddString("<", name), ">");
}

std::string updateWindow::endTag(const std::string& name) {
    return RuntimeAddString(RuntimeAddString("</", name), ">");
}

// No step checks that a tag was found: a missing opening tag reads from the
// position equal to the tag's length, a missing closing tag gives a negative
// length and so the empty text (the text operations never read outside it).
std::string updateWindow::returnValue(const std::string& text, const std::string& name) {
    int32_t p = StringInStr(1, text, startTag(name));
    int32_t l = StringDBCSLen(startTag(name));
    int32_t s = p + l;
    int32_t q = StringInStr(s, text, endTag(name));
    return StringDBCSMid3(text, s, q - s);
}

bool updateWindow::HasElement(const std::string& text, const std::string& name) {
    int32_t p = StringInStr(1, text, startTag(name));
    return p > 0 && StringInStr(p + StringDBCSLen(startTag(name)), text, endTag(name)) > 0;
}

// Each field is read without the white space around it, so that a version
// written on a line of its own (LF or CRLF around it) reads as its numbers.
// The text shown in the dialog stays as written.
double VersionField(const std::string& version, int32_t field) {
    return StringVal(StringTrim(StringNthField(version, ".", field)));
}

namespace {
bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// Field by field, as numbers ("1.10.0" is above "1.9.0"); the first
// difference decides and the fields after it are not read. A version of
// fewer pieces has 0 for the missing ones; a piece that is there must be
// digits, blanks around them aside.
std::optional<int> CompareVersion(const std::string& version, int32_t major, int32_t minor, int32_t bug) {
    const int32_t running[3] = {major, minor, bug};
    int32_t pieces = 1;
    for (char c : version)
        if (c == '.') ++pieces;
    for (int32_t k = 1; k <= 3; ++k) {
        double offered = 0;
        if (k <= pieces) {
            if (!AllDigits(StringTrim(StringNthField(version, ".", k)))) return std::nullopt;
            offered = VersionField(version, k);
        }
        const double own = RuntimeCvtSInt32ToReal64(running[k - 1]);
        if (offered != own) return offered < own ? -1 : 1;
    }
    return 0;
}

}  // namespace quorrel
