/*
 * Turns layout text into a tree of objects, properties and values by recursive descent with one
 * token of lookahead. The lexer makes tokens on demand and the parser holds the next unread one in
 * current_; a grammar method starts with its first token there and leaves the token after its
 * last. Line numbers travel from tokens into the tree so that later stages can report them too.
 * The first mistake throws LayoutError, with no attempt to go on. Class and property names are
 * taken as written, without a check that they exist.
 */
#include "src/ui/layout_parser.h"

#include <charconv>

#include "src/base/win1251.h"
#include "src/ui/ui_error.h"

namespace pt::ui {
namespace {

// Bounds the recursion of Object. The root has depth 0, so 64 further levels may be nested inside
// it.
constexpr int kMaxDepth = 64;

enum class Tok { End, Identifier, Integer, Text, Colour, Symbol };

// For an Integer the value is in `integer` and `text` stays empty; the other kinds use `text`,
// except End, which has neither.
struct Token {
    Tok kind = Tok::End;
    std::string text;
    std::int64_t integer = 0;
    int line = 1;
};

// Plain ASCII ranges, independent of the locale; other letters can appear in quoted texts and
// comments but not in names.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

class Lexer {
public:
    Lexer(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    Token Next() {
        SkipBlanks();
        Token t;
        // Taken after the blanks are skipped, so the token gets the line it starts on.
        t.line = line_;
        // The position does not move at the end of the text, so further calls return End again.
        if (pos_ >= text_.size()) return t;
        const char c = text_[pos_];
        if (IsIdentStart(c)) return Word(t);
        if (IsDigit(c) || c == '-' || c == '$') return Number(t);
        if (c == '"') return Quoted(t);
        if (c == '#') return ColourLiteral(t);
        if (c == ':' || c == '=' || c == '[' || c == ']' || c == ',' || c == '.') {
            t.kind = Tok::Symbol;
            t.text = std::string(1, c);
            ++pos_;
            return t;
        }
        Fail("unexpected character '" + std::string(1, c) + "'");
    }

    // No token crosses a line break, so line_ is still the line of the token being read.
    [[noreturn]] void Fail(const std::string& reason) const { throw LayoutError(std::string(source_), line_, reason); }

private:
    void SkipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                // Lines are counted at LF, so CR LF counts once. The comment branch below stops in
                // front of the LF to leave the counting to this one.
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (pos_ == 0 && text_.substr(0, 3) == "\xEF\xBB\xBF") {
                pos_ = 3;  // a UTF-8 byte order mark
            } else {
                return;
            }
        }
    }

    Token Word(Token t) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
        t.kind = Tok::Identifier;
        t.text = std::string(text_.substr(start, pos_ - start));
        return t;
    }

    // Reads an optional minus, an optional $ for hexadecimal, then the digits: -$1F gives base 16
    // and magnitude 31, so -31.
    Token Number(Token t) {
        const std::size_t start = pos_;
        bool negative = false;
        if (text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int base = 10;
        if (pos_ < text_.size() && text_[pos_] == '$') {
            base = 16;
            ++pos_;
        }
        const std::size_t digits = pos_;
        while (pos_ < text_.size() && (base == 16 ? IsHex(text_[pos_]) : IsDigit(text_[pos_]))) ++pos_;
        // Catches a lone "-" or "$", and a sign followed by something else.
        if (pos_ == digits) Fail("a number expected after '" + std::string(text_.substr(start, pos_ - start)) + "'");
        std::uint64_t magnitude = 0;
        const auto [end, ec] = std::from_chars(text_.data() + digits, text_.data() + pos_, magnitude, base);
        // The magnitude is limited to INT64_MAX for both signs, so the negation below cannot
        // overflow; the lowest 64-bit integer is refused as a result.
        if (ec != std::errc() || end != text_.data() + pos_ || magnitude > std::uint64_t(INT64_MAX))
            Fail("number out of range");
        t.kind = Tok::Integer;
        t.integer = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
        return t;
    }

    // A doubled quote inside stands for one quote character: "a ""b""" reads as a "b".
    Token Quoted(Token t) {
        ++pos_;
        std::string utf8;
        for (;;) {
            // The LF is left unread, so the error names the line on which the text began.
            if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("text not closed before the end of the line");
            const char c = text_[pos_++];
            if (c != '"') {
                utf8 += c;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '"') {
                utf8 += '"';
                ++pos_;
                continue;
            }
            break;
        }
        std::string cp1251 = base::Utf8ToCp1251(utf8);
        // Converting back shows any loss: bytes that are not valid UTF-8, or characters without a
        // Windows-1251 code, do not return unchanged.
        if (base::Cp1251ToUtf8(cp1251) != utf8) Fail("text is not UTF-8 or holds a character outside Windows-1251");
        t.kind = Tok::Text;
        t.text = std::move(cp1251);
        return t;
    }

    Token ColourLiteral(Token t) {
        const std::size_t start = pos_++;
        while (pos_ < text_.size() && IsHex(text_[pos_])) ++pos_;
        // The count includes the #, so both #12345 (6) and #1234567 (8) are refused.
        if (pos_ - start != 7) Fail("a colour is # and six hexadecimal digits");
        t.kind = Tok::Colour;
        t.text = std::string(text_.substr(start, 7));
        return t;
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

class Parser {
public:
    // Reads the first token at once, as the grammar methods expect; a lexical error can therefore
    // be thrown from the constructor.
    Parser(std::string_view text, std::string_view source) : lexer_(text, source), source_(source) { Advance(); }

    LayoutObject Document() {
        if (!IsWord("object")) Fail(current_, "a layout starts with 'object'");
        LayoutObject root = Object(0);
        if (current_.kind != Tok::End) Fail(current_, "nothing may follow the form's 'end'");
        return root;
    }

private:
    void Advance() { current_ = lexer_.Next(); }

    // Keywords have no token kind of their own: "object" and "end" are identifiers that gain
    // meaning from where they stand.
    bool IsWord(std::string_view word) const {
        return current_.kind == Tok::Identifier && base::SameText(current_.text, word);
    }
    bool IsSymbol(char c) const { return current_.kind == Tok::Symbol && current_.text[0] == c; }

    [[noreturn]] void Fail(const Token& at, const std::string& reason) const {
        throw LayoutError(std::string(source_), at.line, reason);
    }

    std::string Describe(const Token& t) const {
        switch (t.kind) {
            case Tok::End: return "the end of the text";
            case Tok::Text: return "a text";
            // An Integer has no text, so its value is printed instead; $10 therefore appears as
            // '16'.
            default: return "'" + t.text + (t.kind == Tok::Integer ? std::to_string(t.integer) : "") + "'";
        }
    }

    std::string ExpectName(const char* what) {
        if (current_.kind != Tok::Identifier) Fail(current_, std::string(what) + " expected, found " + Describe(current_));
        // Copied before Advance, which overwrites current_.
        std::string name = current_.text;
        Advance();
        return name;
    }

    // Expects current_ to be the word "object". Without a colon the type stays empty, which the
    // loader reads as a change to an existing component.
    LayoutObject Object(int depth) {
        if (depth > kMaxDepth) Fail(current_, "objects nested too deeply");
        LayoutObject obj;
        obj.line = current_.line;
        Advance();  // object
        obj.name = ExpectName("a component name");
        if (IsSymbol(':')) {
            Advance();
            obj.type = ExpectName("a class name");
        }
        for (;;) {
            // "end" and "object" must be tested before Property, which would take them for
            // property names.
            if (IsWord("end")) {
                Advance();
                return obj;
            }
            if (IsWord("object")) {
                obj.children.push_back(Object(depth + 1));
                continue;
            }
            // Tested here so that the message can name the object left open.
            if (current_.kind == Tok::End) Fail(current_, "'end' of object '" + obj.name + "' missing");
            obj.properties.push_back(Property());
        }
    }

    LayoutProperty Property() {
        LayoutProperty p;
        p.line = current_.line;
        p.path = ExpectName("a property name or 'end'");
        while (IsSymbol('.')) {
            Advance();
            // The parts are joined into one path such as "Font.Name"; the loader splits it again
            // at the first dot.
            p.path += "." + ExpectName("a property name after '.'");
        }
        if (!IsSymbol('=')) Fail(current_, "'=' expected after " + p.path + ", found " + Describe(current_));
        Advance();
        p.value = Value(true);
        return p;
    }

    // `allowList` is false for list items, so lists cannot nest and the recursion here ends after
    // one level.
    LayoutValue Value(bool allowList) {
        LayoutValue v;
        v.line = current_.line;
        switch (current_.kind) {
            case Tok::Integer:
                v.type = LayoutValue::Type::Integer;
                v.integer = current_.integer;
                break;
            case Tok::Text:
                v.type = LayoutValue::Type::Text;
                v.text = current_.text;
                break;
            case Tok::Identifier:
                // Catches a forgotten value: in "Caption =" followed by "end" on the next line,
                // the keyword would otherwise become the value.
                if (IsWord("end") || IsWord("object")) Fail(current_, "a value expected, found " + Describe(current_));
                v.type = LayoutValue::Type::Identifier;
                v.text = current_.text;
                break;
            case Tok::Colour:
                v.type = LayoutValue::Type::Colour;
                v.text = current_.text;
                break;
            default:
                // List reads its own closing bracket, so this returns without the Advance below,
                // which would swallow the next token.
                if (IsSymbol('[') && allowList) return List();
                Fail(current_, "a value expected, found " + Describe(current_));
        }
        Advance();
        return v;
    }

    LayoutValue List() {
        LayoutValue v;
        v.type = LayoutValue::Type::List;
        v.line = current_.line;
        Advance();  // [
        // An empty list is accepted here, but a comma must be followed by an item: "[A, ]" fails
        // in Value at the bracket.
        if (IsSymbol(']')) {
            Advance();
            return v;
        }
        for (;;) {
            v.items.push_back(Value(false));
            if (IsSymbol(']')) {
                Advance();
                return v;
            }
            if (!IsSymbol(',')) Fail(current_, "',' or ']' expected in a list, found " + Describe(current_));
            Advance();
        }
    }

    Lexer lexer_;
    std::string_view source_;
    Token current_;
};

}  // namespace

LayoutObject ParseLayout(std::string_view text, std::string_view source) {
    Parser parser(text, source);
    return parser.Document();
}

}  // namespace pt::ui
