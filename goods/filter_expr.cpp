/*
 * Turns a filter text into a tree of typed nodes and evaluates that tree against goods records.
 * The parser is a recursive descent with one token of lookahead; it appends nodes to the
 * expression's vector and links them by index, operands before the node that uses them. Operand
 * types are checked while parsing, so evaluation relies on them and does not report errors. What
 * evaluation cannot determine, such as an empty number field or a division by zero, becomes Null
 * and travels up through the operators. A record matches only when the root comes out as a
 * definite true.
 */
#include "filter_expr.h"

#include <charconv>
#include <cmath>

#include "goods_text.h"
#include "window_messages.h"

namespace goods {

using texts::WMsg;
using texts::WText;

// A value while evaluating: texts point into the record or the tree, nothing is allocated.
struct FilterExpr::Val {
    // Only the member that kind names carries a value. A default Val is Null, and eval returns it
    // untouched for an unknown result.
    enum class Kind : uint8_t { Null, Bool, Int, Double, Text };
    Kind kind = Kind::Null;
    bool b = false;
    int64_t i = 0;
    double d = 0;
    std::u16string_view t;
};

namespace {

// Word covers keywords, the two truth values and field names alike; the parser tells them apart by
// spelling.
enum class Tok : uint8_t { End, Number, String, Word, Sym };

struct Token {
    Tok kind = Tok::End;
    size_t pos = 0;         // from 0
    std::string_view text;  // the word, the symbol or the number as written
    std::string str;        // a quoted text without its quotes, UTF-8
};

// Bytes from 0x80 up belong to words, so a UTF-8 letter is never split. The parameter is unsigned
// because plain char may be negative for such bytes.
bool IsWordChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c >= 0x80;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Only w is folded, and only in ASCII, so kw must be given in lower case.
bool Keyword(std::string_view w, std::string_view kw) {
    if (w.size() != kw.size()) return false;
    for (size_t i = 0; i < w.size(); ++i) {
        char c = w[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != kw[i]) return false;
    }
    return true;
}

// -1, 0, 1 for i against d, exactly (d finite).
int CompareIntDouble(int64_t i, double d) {
    // These bounds keep the cast below defined: 2^63 does not fit an int64_t, while -2^63 does,
    // hence >= here and < on the next line.
    if (d >= 0x1p63) return -1;
    if (d < -0x1p63) return 1;
    const double t = std::trunc(d);
    const auto ti = static_cast<int64_t>(t);
    // The whole parts are compared as integers because converting i to double would round beyond
    // 2^53: 9007199254740993 against 9007199254740992.0 gives 1 here, not 0.
    if (i != ti) return i < ti ? -1 : 1;
    const double frac = d - t;
    // With equal whole parts the fraction decides: 5 against 5.5 gives -1, and -5 against -5.5 has
    // the fraction -0.5 and gives 1.
    return frac > 0 ? -1 : frac < 0 ? 1 : 0;
}

}  // namespace

// One function per precedence level, from loosest to tightest: or, and, not, comparison, sum,
// product, sign, primary. Each starts with its first token already in tok_ and leaves tok_ on the
// first token it did not use. It returns a node index, or -1 with message_ set, and callers must
// test for -1 before using the index.
class FilterExpr::Parser {
  public:
    Parser(std::string_view text, FilterExpr& out) : text_(text), out_(out) {}

    bool run(std::string* error) {
        if (!next()) return fail(error);
        int32_t root = parseOr();
        if (root < 0) return fail(error);
        // Anything left over is an error, since the grammar stops at the first token it cannot
        // use. A stray ")" gets the parenthesis message.
        if (tok_.kind != Tok::End) {
            if (tok_.kind == Tok::Sym && tok_.text == ")")
                setError(WMsg::GdsFltParen, tok_.pos);
            else
                setError(WMsg::GdsFltSyntax, tok_.pos);
            return fail(error);
        }
        // "Price + 1" parses well but is a number, not a condition.
        if (out_.nodes_[root].type != Type::Bool) {
            message_ = WText(WMsg::GdsFltNoCondition);
            return fail(error);
        }
        // root_ is set only once the whole text has passed.
        out_.root_ = root;
        return true;
    }

  private:
    bool fail(std::string* error) {
        if (error) {
            *error = std::string(Trim(WText(WMsg::GdsWrongParams)));
            *error += ": ";
            *error += message_;
        }
        return false;
    }
    // Positions are kept from 0 and shown from 1.
    void setError(WMsg id, size_t pos) { message_ = Format(WText(id), {std::to_string(pos + 1)}); }
    int32_t errorAt(WMsg id, size_t pos) {
        // The first message stays, so an outer level cannot replace the more precise one from
        // within.
        if (message_.empty()) setError(id, pos);
        return -1;
    }

    // --- tokens ---
    bool next() {
        // Reads the next token into tok_. The end of the text is a success with Tok::End; false
        // means a malformed token, with the message already set.
        size_t p = pos_;
        while (p < text_.size() &&
               (text_[p] == ' ' || text_[p] == '\t' || text_[p] == '\r' || text_[p] == '\n'))
            ++p;
        tok_ = Token{};
        tok_.pos = p;
        if (p >= text_.size()) {
            pos_ = p;
            return true;
        }
        const char c = text_[p];
        // A leading point needs a digit behind it: ".5" is one number, while in "5." the point is
        // left over and refused by the next call. Signs are not part of a number; parseUnary
        // handles them.
        if (IsDigit(c) || (c == '.' && p + 1 < text_.size() && IsDigit(text_[p + 1]))) {
            size_t q = p;
            while (q < text_.size() && IsDigit(text_[q])) ++q;
            // "," only between digits: it is the decimal comma.
            if (q < text_.size() && (text_[q] == '.' || text_[q] == ',') && q + 1 < text_.size() &&
                IsDigit(text_[q + 1])) {
                ++q;
                while (q < text_.size() && IsDigit(text_[q])) ++q;
            }
            tok_.kind = Tok::Number;
            tok_.text = text_.substr(p, q - p);
            pos_ = q;
            return true;
        }
        if (c == '\'' || c == '"') {
            size_t q = p + 1;
            for (;;) {
                if (q >= text_.size()) {
                    // The error points at the opening quote, not at the end of the text where the
                    // lack is noticed.
                    setError(WMsg::GdsFltString, p);
                    return false;
                }
                if (text_[q] == c) {
                    // A doubled quote stands for one: 'it''s' reads as it's. The other kind of
                    // quote needs no doubling.
                    if (q + 1 < text_.size() && text_[q + 1] == c) {
                        tok_.str.push_back(c);
                        q += 2;
                        continue;
                    }
                    break;
                }
                tok_.str.push_back(text_[q++]);
            }
            tok_.kind = Tok::String;
            tok_.text = text_.substr(p, q + 1 - p);
            pos_ = q + 1;
            return true;
        }
        if (IsWordChar(static_cast<unsigned char>(c))) {
            size_t q = p;
            while (q < text_.size() && IsWordChar(static_cast<unsigned char>(text_[q]))) ++q;
            tok_.kind = Tok::Word;
            tok_.text = text_.substr(p, q - p);
            pos_ = q;
            return true;
        }
        static constexpr std::string_view kTwo[] = {"<>", ">=", "<="};
        // Two-character symbols are tried first; otherwise "<=" would be read as "<" followed by
        // "=".
        for (std::string_view s : kTwo) {
            if (text_.substr(p, 2) == s) {
                tok_.kind = Tok::Sym;
                tok_.text = text_.substr(p, 2);
                pos_ = p + 2;
                return true;
            }
        }
        if (std::string_view("=<>+-*/()").find(c) != std::string_view::npos) {
            tok_.kind = Tok::Sym;
            tok_.text = text_.substr(p, 1);
            pos_ = p + 1;
            return true;
        }
        setError(WMsg::GdsFltSyntax, p);
        return false;
    }
    bool isSym(std::string_view s) const { return tok_.kind == Tok::Sym && tok_.text == s; }
    bool isWord(std::string_view kw) const {
        return tok_.kind == Tok::Word && Keyword(tok_.text, kw);
    }

    // --- tree ---
    int32_t add(Node n) {
        // The tree is walked recursively: a text that would make it huge is refused.
        if (out_.nodes_.size() >= kMaxNodes) return errorAt(WMsg::GdsFltSyntax, tok_.pos);
        // Nodes refer to each other by index because growing the vector may move them.
        out_.nodes_.push_back(std::move(n));
        return static_cast<int32_t>(out_.nodes_.size() - 1);
    }
    Type type(int32_t n) const { return out_.nodes_[n].type; }
    static bool numeric(Type t) { return t == Type::Int || t == Type::Double; }

    // Operand types are the caller's business; nothing is checked here. Operators with one operand
    // pass -1 for b.
    int32_t binary(Op op, Type t, int32_t a, int32_t b) {
        Node n;
        n.op = op;
        n.type = t;
        n.a = a;
        n.b = b;
        return add(std::move(n));
    }

    int32_t parseOr() {
        int32_t left = parseAnd();
        // The loop groups from the left: "a or b or c" becomes (a or b) or c. It also stops when
        // binary fails and left turns -1.
        while (left >= 0 && isWord("or")) {
            // The operator's position is kept so that a type error points at it rather than at the
            // token after the right operand.
            const size_t at = tok_.pos;
            if (!next()) return -1;
            const int32_t right = parseAnd();
            if (right < 0) return -1;
            if (type(left) != Type::Bool || type(right) != Type::Bool)
                return errorAt(WMsg::GdsFltTypes, at);
            left = binary(Op::Or, Type::Bool, left, right);
        }
        return left;
    }
    int32_t parseAnd() {
        int32_t left = parseNot();
        while (left >= 0 && isWord("and")) {
            const size_t at = tok_.pos;
            if (!next()) return -1;
            const int32_t right = parseNot();
            if (right < 0) return -1;
            if (type(left) != Type::Bool || type(right) != Type::Bool)
                return errorAt(WMsg::GdsFltTypes, at);
            left = binary(Op::And, Type::Bool, left, right);
        }
        return left;
    }
    int32_t parseNot() {
        if (isWord("not")) {
            const size_t at = tok_.pos;
            if (!next()) return -1;
            // The guard must stay alive across the recursive call, as its destructor takes the
            // level back on return.
            const Nest nest(*this);
            if (nest.tooDeep()) return errorAt(WMsg::GdsFltSyntax, at);
            const int32_t operand = parseNot();
            if (operand < 0) return -1;
            if (type(operand) != Type::Bool) return errorAt(WMsg::GdsFltTypes, at);
            return binary(Op::Not, Type::Bool, operand, -1);
        }
        // A comparison binds tighter than "not", so "not Price = 5" negates the whole comparison.
        return parseCmp();
    }
    // At most one comparison per level: in "1 < Price < 5" the second "<" is left over and run
    // reports it as a syntax error.
    int32_t parseCmp() {
        const int32_t left = parseSum();
        if (left < 0) return -1;
        static constexpr std::pair<std::string_view, Op> kOps[] = {
            {"=", Op::Eq},  {"<>", Op::Ne}, {">=", Op::Ge},
            {"<=", Op::Le}, {">", Op::Gt},  {"<", Op::Lt},
        };
        for (const auto& [sym, op] : kOps) {
            if (!isSym(sym)) continue;
            const size_t at = tok_.pos;
            if (!next()) return -1;
            const int32_t right = parseSum();
            if (right < 0) return -1;
            const Type a = type(left), b = type(right);
            // Whole and fractional numbers may be mixed, but text compares only with text. Truth
            // values have no order, so they allow only "=" and "<>".
            const bool ok = (numeric(a) && numeric(b)) || (a == Type::Text && b == Type::Text) ||
                            (a == Type::Bool && b == Type::Bool && (op == Op::Eq || op == Op::Ne));
            if (!ok) return errorAt(WMsg::GdsFltTypes, at);
            return binary(op, Type::Bool, left, right);
        }
        return left;
    }
    int32_t parseSum() {
        int32_t left = parseProduct();
        while (left >= 0 && (isSym("+") || isSym("-"))) {
            const Op op = isSym("+") ? Op::Add : Op::Sub;
            const size_t at = tok_.pos;
            if (!next()) return -1;
            const int32_t right = parseProduct();
            if (right < 0) return -1;
            left = arith(op, left, right, at);
        }
        return left;
    }
    int32_t parseProduct() {
        int32_t left = parseUnary();
        while (left >= 0 && (isSym("*") || isSym("/"))) {
            const Op op = isSym("*") ? Op::Mul : Op::Div;
            const size_t at = tok_.pos;
            if (!next()) return -1;
            const int32_t right = parseUnary();
            if (right < 0) return -1;
            left = arith(op, left, right, at);
        }
        return left;
    }
    // Division always yields Double, so 7 / 2 is 3.5. The other operators stay Int when both sides
    // are Int, though eval may still hand back a Double on overflow.
    int32_t arith(Op op, int32_t a, int32_t b, size_t at) {
        if (!numeric(type(a)) || !numeric(type(b))) return errorAt(WMsg::GdsFltTypes, at);
        const Type t = (op != Op::Div && type(a) == Type::Int && type(b) == Type::Int)
                           ? Type::Int
                           : Type::Double;
        return binary(op, t, a, b);
    }
    int32_t parseUnary() {
        if (isSym("-") || isSym("+")) {
            const bool neg = isSym("-");
            const size_t at = tok_.pos;
            if (!next()) return -1;
            const Nest nest(*this);
            if (nest.tooDeep()) return errorAt(WMsg::GdsFltSyntax, at);
            const int32_t operand = parseUnary();
            if (operand < 0) return -1;
            if (!numeric(type(operand))) return errorAt(WMsg::GdsFltTypes, at);
            // A plus sign adds no node but still demands a number.
            return neg ? binary(Op::Neg, type(operand), operand, -1) : operand;
        }
        return parsePrimary();
    }
    int32_t parsePrimary() {
        Node n;
        n.op = Op::Lit;
        switch (tok_.kind) {
            case Tok::End:
                return errorAt(WMsg::GdsFltSyntax, tok_.pos);
            case Tok::Number: {
                std::string s(tok_.text);
                // std::from_chars knows only the point as decimal separator, whatever the locale.
                for (char& c : s)
                    if (c == ',') c = '.';
                int64_t i;
                auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
                // The whole text must be consumed: for "1.5" the integer read stops at the point
                // after 1. Such numbers, and whole ones too large for int64_t, are read as Double.
                if (ec == std::errc() && ptr == s.data() + s.size()) {
                    n.type = Type::Int;
                    n.lit = Value::Of(i);
                } else {
                    double d = 0;
                    std::from_chars(s.data(), s.data() + s.size(), d);
                    n.type = Type::Double;
                    n.lit = Value::Of(d);
                }
                break;
            }
            case Tok::String: {
                std::u16string t;
                // The text is converted once here, so evaluation can compare it with names in
                // UTF-16 directly. Invalid UTF-8 is refused.
                if (!Utf8ToUtf16(tok_.str, t)) return errorAt(WMsg::GdsFltSyntax, tok_.pos);
                n.type = Type::Text;
                n.lit = Value::Of(std::move(t));
                break;
            }
            case Tok::Word: {
                if (isWord("true") || isWord("false")) {
                    n.type = Type::Bool;
                    n.lit = Value::Of(isWord("true"));
                    break;
                }
                // A keyword in an operand's place, as in "X and and Div", is a syntax error rather
                // than an unknown field.
                if (isWord("and") || isWord("or") || isWord("not"))
                    return errorAt(WMsg::GdsFltSyntax, tok_.pos);
                const auto f = FindField(tok_.text);
                // ordnum is a known field but is refused here as if unknown, so no tree from this
                // parser refers to it.
                if (!f || *f == Field::ordnum) {
                    message_ = Format(WText(WMsg::GdsFltUnknownField), {tok_.text});
                    return -1;
                }
                n.op = Op::FieldRef;
                n.field = *f;
                // The type given here must agree with the kind eval produces for the field,
                // because eval does not check operands against each other again.
                switch (TypeOf(*f)) {
                    case FieldType::Boolean:
                        n.type = Type::Bool;
                        break;
                    case FieldType::WideText:
                        n.type = Type::Text;
                        break;
                    case FieldType::Double:
                        n.type = Type::Double;
                        break;
                    default:
                        n.type = Type::Int;
                        break;
                }
                break;
            }
            case Tok::Sym: {
                if (!isSym("(")) return errorAt(WMsg::GdsFltSyntax, tok_.pos);
                // Kept for the message: in "(X or Div" the end of the text is reached, and the
                // error names the bracket that was never closed.
                const size_t open = tok_.pos;
                if (!next()) return -1;
                const Nest nest(*this);
                if (nest.tooDeep()) return errorAt(WMsg::GdsFltSyntax, open);
                const int32_t inner = parseOr();
                if (inner < 0) return -1;
                if (!isSym(")")) {
                    if (tok_.kind == Tok::End) return errorAt(WMsg::GdsFltParen, open);
                    return errorAt(WMsg::GdsFltSyntax, tok_.pos);
                }
                if (!next()) return -1;
                // Parentheses leave no node of their own; they only steer the grouping.
                return inner;
            }
        }
        // By now n holds its own value, so the token can be replaced. Literals and field names
        // share this step; the parenthesis case has already returned.
        if (!next()) return -1;
        return add(std::move(n));
    }

    // Long chains need a limit of their own: "a or b or c ..." is built in a loop without nesting,
    // yet its tree grows one level deeper per operator and eval recurses through it.
    static constexpr size_t kMaxNodes = 4096;
    static constexpr int kMaxNesting = 200;
    // Parentheses, "not" and signs nest the parser's own recursion.
    struct Nest {
        // Counting in the constructor and destructor keeps nesting_ balanced on every return path,
        // errors included.
        explicit Nest(Parser& p) : p(p) { ++p.nesting_; }
        ~Nest() { --p.nesting_; }
        bool tooDeep() const { return p.nesting_ > kMaxNesting; }
        Parser& p;
    };

    std::string_view text_;
    FilterExpr& out_;
    int nesting_ = 0;
    size_t pos_ = 0;
    Token tok_;
    std::string message_;
};

std::optional<FilterExpr> FilterExpr::Parse(std::string_view text, std::string* error) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        if (error) *error = WText(WMsg::GdsFilterEmpty);
        return std::nullopt;
    }
    FilterExpr expr;
    expr.text_ = std::string(text);
    // The parser reads expr's own copy of the text and is done with it before expr is returned. On
    // failure the half-built tree is dropped with expr.
    Parser parser(expr.text_, expr);
    if (!parser.run(error)) return std::nullopt;
    return expr;
}

// Evaluates one node by evaluating its operands first. v starts as Null, so every "return v"
// before a kind is set means unknown. A text result is a view and must not outlive the record or
// the tree.
FilterExpr::Val FilterExpr::eval(int32_t index, const GoodsRecord& r) const {
    const Node& n = nodes_[static_cast<size_t>(index)];
    Val v;
    switch (n.op) {
        case Op::Lit:
            switch (n.lit.kind) {
                case Value::Kind::Bool:
                    v.kind = Val::Kind::Bool, v.b = n.lit.b;
                    break;
                case Value::Kind::Int:
                    v.kind = Val::Kind::Int, v.i = n.lit.i;
                    break;
                case Value::Kind::Double:
                    v.kind = Val::Kind::Double, v.d = n.lit.d;
                    break;
                case Value::Kind::Text:
                    v.kind = Val::Kind::Text, v.t = n.lit.text;
                    break;
                case Value::Kind::Null:
                    break;
            }
            return v;
        case Op::FieldRef:
            switch (n.field) {
                case Field::Name:
                    v.kind = Val::Kind::Text, v.t = r.Name();
                    return v;
                case Field::X:
                case Field::Div:
                case Field::Recntdsbl:
                case Field::Sldsbl:
                case Field::Snglsl:
                    v.kind = Val::Kind::Bool, v.b = r.GetBool(n.field);
                    return v;
                case Field::Price:
                case Field::Qty:
                case Field::ChQty: {
                    const auto d = n.field == Field::Price ? r.Price()
                                   : n.field == Field::Qty ? r.Qty()
                                                           : r.ChQty();
                    // A field without a value leaves v Null; the integer fields below do the same.
                    if (d) v.kind = Val::Kind::Double, v.d = *d;
                    return v;
                }
                case Field::Code:
                case Field::Barcode: {
                    const auto i = n.field == Field::Code ? r.Code() : r.Barcode();
                    if (i) v.kind = Val::Kind::Int, v.i = *i;
                    return v;
                }
                case Field::Dep:
                case Field::Tax: {
                    const auto i = n.field == Field::Dep ? r.Dep() : r.Tax();
                    if (i) v.kind = Val::Kind::Int, v.i = *i;
                    return v;
                }
                case Field::ordnum:
                    return v;
            }
            return v;
        case Op::Not: {
            const Val a = eval(n.a, r);
            // Not of unknown stays unknown: "not (Price > 5)" does not match a record without a
            // price.
            if (a.kind == Val::Kind::Bool) v.kind = Val::Kind::Bool, v.b = !a.b;
            return v;
        }
        case Op::And:
        case Op::Or: {
            const bool isAnd = n.op == Op::And;
            const Val a = eval(n.a, r);
            // false and ..., true or ...: decided without the right side.
            if (a.kind == Val::Kind::Bool && a.b != isAnd) return a;
            const Val b = eval(n.b, r);
            // A decisive right side settles the result even when the left is unknown: Null and
            // false is false, Null or true is true.
            if (b.kind == Val::Kind::Bool && b.b != isAnd) return b;
            if (a.kind == Val::Kind::Null || b.kind == Val::Kind::Null) return v;
            v.kind = Val::Kind::Bool;
            // Both sides are known and neither was decisive, so both are true for "and" and both
            // false for "or", which is just isAnd.
            v.b = isAnd;
            return v;
        }
        case Op::Neg: {
            const Val a = eval(n.a, r);
            if (a.kind == Val::Kind::Int) {
                // The negative of INT64_MIN does not fit an int64_t, so it continues as the Double
                // 2^63.
                if (a.i == INT64_MIN) {
                    v.kind = Val::Kind::Double, v.d = -static_cast<double>(a.i);
                } else {
                    v.kind = Val::Kind::Int, v.i = -a.i;
                }
            } else if (a.kind == Val::Kind::Double) {
                v.kind = Val::Kind::Double, v.d = -a.d;
            }
            return v;
        }
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div: {
            const Val a = eval(n.a, r);
            const Val b = eval(n.b, r);
            if (a.kind == Val::Kind::Null || b.kind == Val::Kind::Null) return v;
            // Whole numbers are computed exactly. On overflow the code falls through to the Double
            // path, so 9223372036854775807 + 1 becomes about 9.22e18 instead of wrapping.
            if (a.kind == Val::Kind::Int && b.kind == Val::Kind::Int && n.op != Op::Div) {
                int64_t out;
                const bool overflow = n.op == Op::Add   ? __builtin_add_overflow(a.i, b.i, &out)
                                      : n.op == Op::Sub ? __builtin_sub_overflow(a.i, b.i, &out)
                                                        : __builtin_mul_overflow(a.i, b.i, &out);
                if (!overflow) {
                    v.kind = Val::Kind::Int, v.i = out;
                    return v;
                }
            }
            const double x = a.kind == Val::Kind::Int ? static_cast<double>(a.i) : a.d;
            const double y = b.kind == Val::Kind::Int ? static_cast<double>(b.i) : b.d;
            double out;
            switch (n.op) {
                case Op::Add:
                    out = x + y;
                    break;
                case Op::Sub:
                    out = x - y;
                    break;
                case Op::Mul:
                    out = x * y;
                    break;
                default:
                    // Division by zero is unknown, not infinite: "Price / Qty > 2" does not match
                    // when Qty is 0.
                    if (y == 0) return v;
                    out = x / y;
                    break;
            }
            // NaN, for example from infinity minus infinity, must not get through: it is neither
            // less nor greater, so the comparison below would take it as equal.
            if (std::isnan(out)) return v;
            v.kind = Val::Kind::Double, v.d = out;
            return v;
        }
        default:
            break;  // comparisons
    }
    const Val a = eval(n.a, r);
    const Val b = eval(n.b, r);
    // This holds for "<>" as well: "Price <> 5" does not match a record without a price.
    if (a.kind == Val::Kind::Null || b.kind == Val::Kind::Null) return v;
    int c;
    // Testing the left kind is enough, as the parser let only matching types through. Texts
    // compare by UTF-16 unit, so case matters here.
    if (a.kind == Val::Kind::Text) {
        const int t = a.t.compare(b.t);
        c = t < 0 ? -1 : t > 0 ? 1 : 0;
    } else if (a.kind == Val::Kind::Bool) {
        c = a.b == b.b ? 0 : (a.b ? 1 : -1);
    } else if (a.kind == Val::Kind::Int && b.kind == Val::Kind::Int) {
        c = a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    } else if (a.kind == Val::Kind::Int) {
        // CompareIntDouble needs a finite number, so infinities are settled first: above or below
        // every integer.
        c = std::isinf(b.d) ? (b.d > 0 ? -1 : 1) : CompareIntDouble(a.i, b.d);
    } else if (b.kind == Val::Kind::Int) {
        // The operands are swapped for the call, so the sign is turned back: 5.5 against 5 asks
        // for 5 against 5.5, gets -1 and yields 1.
        c = std::isinf(a.d) ? (a.d > 0 ? 1 : -1) : -CompareIntDouble(b.i, a.d);
    } else {
        // There is no tolerance for rounding: 0.1 + 0.2 = 0.3 is false.
        c = a.d < b.d ? -1 : a.d > b.d ? 1 : 0;
    }
    v.kind = Val::Kind::Bool;
    switch (n.op) {
        case Op::Eq:
            v.b = c == 0;
            break;
        case Op::Ne:
            v.b = c != 0;
            break;
        case Op::Lt:
            v.b = c < 0;
            break;
        case Op::Le:
            v.b = c <= 0;
            break;
        case Op::Gt:
            v.b = c > 0;
            break;
        // Ge is the one comparison left for this branch.
        default:
            v.b = c >= 0;
            break;
    }
    return v;
}

// Unknown counts as no match, just like false.
bool FilterExpr::Matches(const GoodsRecord& record) const {
    const Val v = eval(root_, record);
    return v.kind == Val::Kind::Bool && v.b;
}

// The field names as they can be put into a filter text, by list position. The trailing blank
// keeps a name apart from what follows it. An item outside the list gives an empty view.
std::string_view FilterFieldToken(int item) {
    static constexpr std::string_view kTokens[] = {
        "X ",   "Code ",    "Name ",      "Price ",  "Dep ",    "Tax ",   "Qty ",
        "Div ", "Barcode ", "Recntdsbl ", "Sldsbl ", "Snglsl ", "ChQty ",
    };
    // The bound must follow the length of kTokens when entries are added or removed.
    if (item < 0 || item >= 13) return {};
    return kTokens[item];
}

}  // namespace goods
