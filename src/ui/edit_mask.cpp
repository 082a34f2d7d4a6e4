/*
 * Turns a mask string into a list of positions, one for each character of the shown text, and
 * answers questions against that list. The constructor parses the mask once; the text stays with
 * the caller and is passed in by each call. Fit starts from EmptyText, cuts a value into pieces at
 * the literals and hands each piece to FitRun, which puts every character it keeps through Accept.
 * Positions are indexed with the literals counted in.
 */
#include "src/ui/edit_mask.h"

#include "src/base/win1251.h"

namespace pt::ui {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A character counts as a letter when its upper and lower case differ, so digits and signs fail
// without a table of letters.
bool IsLetter(char c) { return base::UpperChar(c) != base::LowerChar(c); }

}  // namespace

EditMask::EditMask(std::string_view mask, char dateSeparator, char timeSeparator) {
    // Split off the fields after the mask; a "\;" stays in the mask.
    std::size_t end = 0;
    while (end < mask.size() && mask[end] != ';') end += (mask[end] == '\\' && end + 1 < mask.size()) ? 2 : 1;
    const std::string_view body = mask.substr(0, end);
    // For "99/99;0;*" the rest is "0;*": keep is "0", which turns literals off, and the blank
    // becomes '*'. A missing or empty field leaves the default, literals kept and '_' as the
    // blank.
    if (end < mask.size()) {
        std::string_view rest = mask.substr(end + 1);
        const std::size_t semi = rest.find(';');
        const std::string_view keep = rest.substr(0, semi);
        keepLiterals_ = keep.empty() || keep[0] != '0';
        if (semi != std::string_view::npos && semi + 1 < rest.size()) blank_ = rest[semi + 1];
    }
    Case charCase = Case::Keep;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        Position p;
        // The case is copied into the position here, so a later '>' or '<' affects what follows it
        // and not what was already parsed. Those markers use continue and so take up no position.
        p.charCase = charCase;
        switch (c) {
            case '!': rightAligned_ = true; continue;
            case '>': charCase = Case::Upper; continue;
            case '<':
                if (i + 1 < body.size() && body[i + 1] == '>') {
                    ++i;
                    charCase = Case::Keep;
                } else {
                    charCase = Case::Lower;
                }
                continue;
            case '\\':
                if (i + 1 < body.size()) p.literal = body[++i];
                break;
            case '0': p.kind = Kind::Digit; p.required = true; break;
            case '9': p.kind = Kind::Digit; break;
            case '#': p.kind = Kind::DigitOrSign; break;
            case 'L': p.kind = Kind::Letter; p.required = true; break;
            case 'l': p.kind = Kind::Letter; break;
            case 'A': p.kind = Kind::AlphaNumeric; p.required = true; break;
            case 'a': p.kind = Kind::AlphaNumeric; break;
            case 'C': p.kind = Kind::Any; p.required = true; break;
            case 'c': p.kind = Kind::Any; break;
            case '/': p.literal = dateSeparator; break;
            case ':': p.literal = timeSeparator; break;
            case '_': p.literal = ' '; break;
            default: p.literal = c; break;
        }
        positions_.push_back(p);
    }
}

std::string EditMask::EmptyText() const {
    std::string out;
    for (const Position& p : positions_) out += p.kind == Kind::Literal ? p.literal : blank_;
    return out;
}

// Returns 0 for a position out of range, a literal or a character of the wrong kind; the case
// conversion comes after the test.
char EditMask::Accept(int pos, char c) const {
    if (pos < 0 || pos >= Length()) return 0;
    const Position& p = positions_[std::size_t(pos)];
    bool ok = false;
    switch (p.kind) {
        case Kind::Literal: return 0;
        case Kind::Digit: ok = IsDigit(c); break;
        case Kind::DigitOrSign: ok = IsDigit(c) || c == '+' || c == '-'; break;
        case Kind::Letter: ok = IsLetter(c); break;
        case Kind::AlphaNumeric: ok = IsLetter(c) || IsDigit(c); break;
        // The cast matters where char is signed: Windows-1251 letters lie above 127 and would
        // compare as negative, hence as control characters.
        case Kind::Any: ok = static_cast<unsigned char>(c) >= 32; break;
    }
    if (!ok) return 0;
    if (p.charCase == Case::Upper) return base::UpperChar(c);
    if (p.charCase == Case::Lower) return base::LowerChar(c);
    return c;
}

// Each run of input positions takes the characters of the value up to the value's copy of
// the literal that ends the run. A piece longer than its run keeps its last characters
// when the mask is right-aligned ('!'), else its first; a shorter one is padded with blanks
// on the left, or on the right. A character the position refuses (a blank among them)
// leaves the position empty.
std::string EditMask::Fit(std::string_view value) const {
    // With mask "99/99", separator '.' and value "1.25", the first run gets "1" and the second
    // "25", giving "1_.25"; with '!' it is "_1.25".
    std::string out = EmptyText();
    std::size_t vi = 0;
    int pos = 0;
    while (pos < Length()) {
        if (IsLiteral(pos)) {
            // The value may lack its literals: one that does not match is left for the next run
            // instead of being skipped.
            if (vi < value.size() && value[vi] == positions_[std::size_t(pos)].literal) ++vi;
            ++pos;
            continue;
        }
        int end = pos;
        while (end < Length() && !IsLiteral(end)) ++end;
        std::size_t stop = value.size();
        // When the literal is not found, find gives npos and min turns it into the end of the
        // value, so this run takes all that is left and later runs stay blank.
        if (end < Length()) stop = std::min(value.size(), value.find(positions_[std::size_t(end)].literal, vi));
        FitRun(out, pos, end, value.substr(std::min(vi, value.size()), stop - std::min(vi, stop)));
        vi = stop;
        pos = end;
    }
    return out;
}

void EditMask::FitRun(std::string& out, int begin, int end, std::string_view piece) const {
    const std::size_t run = std::size_t(end - begin);
    // For a run of two and the piece "123", '!' keeps "23", otherwise "12" stays. After this cut
    // the piece cannot write outside begin..end.
    if (piece.size() > run) piece = rightAligned_ ? piece.substr(piece.size() - run) : piece.substr(0, run);
    const int first = rightAligned_ ? end - int(piece.size()) : begin;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const int pos = first + int(i);
        const char c = Accept(pos, piece[i]);
        out[std::size_t(pos)] = c ? c : blank_;
    }
}

std::string EditMask::StripLiterals(std::string_view shown) const {
    std::string out;
    for (int i = 0; i < Length() && i < int(shown.size()); ++i)
        if (!IsLiteral(i)) out += shown[std::size_t(i)];
    return out;
}

int EditMask::NextInput(int pos) const {
    while (pos < Length() && (pos < 0 || IsLiteral(pos))) ++pos;
    // A negative pos is stepped up before IsLiteral could index with it.
    return pos;
}

int EditMask::PreviousInput(int pos) const {
    // The decrement comes first, so pos itself is never returned and a caret at Length() can be
    // passed in.
    for (--pos; pos >= 0; --pos)
        if (!IsLiteral(pos)) return pos;
    return -1;
}

}  // namespace pt::ui
