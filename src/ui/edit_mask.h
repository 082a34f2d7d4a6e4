// Edit masks: "<mask>;<keep literals 1|0>;<blank character>".
//
// Mask characters: 0 digit, 9 digit or empty, # digit, sign or empty, L letter, l letter or
// empty, A letter or digit, a letter, digit or empty, C any character, c any or empty;
// > upper-cases what follows, < lower-cases it, <> stops that; \ makes the next character
// a literal; / stands for the date separator and : for the time separator; ! anywhere
// makes text set by the program fill each run of positions from the right (numbers
// padded on the left fit); _ is a literal blank; anything else is a literal kept in the
// text. The blank character (default '_') marks an empty position.
//
// Letters are those of Windows-1251 too. Required positions are not enforced; the program
// reading the text decides what an incomplete entry means.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pt::ui {

class EditMask {
public:
    EditMask() = default;
    EditMask(std::string_view mask, char dateSeparator = '.', char timeSeparator = ':');

    bool Empty() const { return positions_.empty(); }
    int Length() const { return int(positions_.size()); }
    bool IsLiteral(int pos) const { return positions_[std::size_t(pos)].kind == Kind::Literal; }
    char Blank() const { return blank_; }
    bool KeepsLiterals() const { return keepLiterals_; }

    // What an untouched edit shows: the literals, and the blank character elsewhere.
    std::string EmptyText() const;
    // The character `c` typed at input position `pos` becomes, or 0 when it is refused.
    char Accept(int pos, char c) const;
    // A text set by the program, fitted to the mask (see FitRun in edit_mask.cpp).
    std::string Fit(std::string_view value) const;
    // The shown text without its literal positions.
    std::string StripLiterals(std::string_view shown) const;
    // First input position at or after `pos` (Length() when none), last one before `pos` (-1).
    int NextInput(int pos) const;
    int PreviousInput(int pos) const;

private:
    enum class Kind { Literal, Digit, DigitOrSign, Letter, AlphaNumeric, Any };
    enum class Case { Keep, Upper, Lower };
    struct Position {
        Kind kind = Kind::Literal;
        bool required = false;
        Case charCase = Case::Keep;
        char literal = 0;
    };

    void FitRun(std::string& out, int begin, int end, std::string_view piece) const;

    std::vector<Position> positions_;
    bool keepLiterals_ = true;
    bool rightAligned_ = false;
    char blank_ = '_';
};

}  // namespace pt::ui
