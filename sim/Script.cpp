#include "sim/Script.h"

#include <cctype>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <map>
#include <vector>

#include "platform/core/Utf16.h"

namespace sim {
namespace {

// ---- Tokens -------------------------------------------------------------------------------

enum class Tok { Number, String, Ident, Punct, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier, punctuation, or the decoded string
    Json number;
    int line = 1;
    int col = 1;
};

struct SyntaxError {
    std::string message;
};

class Lexer {
public:
    explicit Lexer(std::string_view src) : src_(src) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        for (;;) {
            skipSpace();
            Token t;
            t.line = line_;
            t.col = col();
            if (pos_ >= src_.size()) {
                out.push_back(t);
                return out;
            }
            char c = src_[pos_];
            if (std::isdigit(static_cast<unsigned char>(c)) ||
                (c == '.' && pos_ + 1 < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_ + 1])))) {
                lexNumber(t);
            } else if (c == '"' || c == '\'') {
                lexString(t, c);
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
                size_t start = pos_;
                while (pos_ < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_' || src_[pos_] == '$'))
                    ++pos_;
                t.kind = Tok::Ident;
                t.text = std::string(src_.substr(start, pos_ - start));
            } else {
                static const char* two[] = {"==", "!=", "&&", "||"};
                t.kind = Tok::Punct;
                for (const char* op : two)
                    if (src_.substr(pos_, 2) == op) t.text = op;
                if (t.text.empty()) {
                    if (std::string_view("{}[](),:;.@-+!=").find(c) == std::string_view::npos)
                        fail(t, std::string("unexpected character '") + printable(c) + "'");
                    t.text = std::string(1, c);
                }
                pos_ += t.text.size();
            }
            out.push_back(std::move(t));
        }
    }

private:
    static std::string printable(char c) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
            return buf;
        }
        return std::string(1, c);
    }

    int col() const { return static_cast<int>(pos_ - lineStart_) + 1; }

    [[noreturn]] void fail(const Token& at, const std::string& what) {
        throw SyntaxError{what + " at line " + std::to_string(at.line) + ", column " + std::to_string(at.col)};
    }

    void skipSpace() {
        while (pos_ < src_.size()) {
            char c = src_[pos_];
            if (c == '\n') {
                ++pos_;
                ++line_;
                lineStart_ = pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (src_.substr(pos_, 2) == "//") {
                while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
            } else if (src_.substr(pos_, 2) == "/*") {
                size_t end = src_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) {
                    Token t{Tok::End, {}, {}, line_, col()};
                    fail(t, "unterminated comment");
                }
                for (; pos_ < end + 2; ++pos_)
                    if (src_[pos_] == '\n') {
                        ++line_;
                        lineStart_ = pos_ + 1;
                    }
            } else {
                return;
            }
        }
    }

    void lexNumber(Token& t) {
        size_t start = pos_;
        while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) ++pos_;
        bool isFloat = false;
        if (pos_ < src_.size() && src_[pos_] == '.' && pos_ + 1 < src_.size() &&
            std::isdigit(static_cast<unsigned char>(src_[pos_ + 1]))) {
            isFloat = true;
            ++pos_;
            while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) ++pos_;
        }
        if (pos_ < src_.size() && (std::isalpha(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_'))
            fail(t, "malformed number");
        std::string text(src_.substr(start, pos_ - start));
        t.kind = Tok::Number;
        if (!isFloat) {
            std::int64_t v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && p == text.data() + text.size()) {
                t.number = v;
                return;
            }
        }
        double d = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(d)) fail(t, "number out of range");
        t.number = d;
    }

    int hex4(const Token& t) {
        if (pos_ + 4 > src_.size()) fail(t, "broken \\u escape");
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = src_[pos_++];
            int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                     ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F')                     ? c - 'A' + 10
                                                                 : -1;
            if (d < 0) fail(t, "broken \\u escape");
            v = v * 16 + d;
        }
        return v;
    }

    void lexString(Token& t, char quote) {
        ++pos_;
        t.kind = Tok::String;
        for (;;) {
            if (pos_ >= src_.size()) fail(t, "unterminated string");
            char c = src_[pos_++];
            if (c == quote) return;
            if (c == '\n') fail(t, "line break inside a string");
            if (c != '\\') {
                t.text += c;
                continue;
            }
            if (pos_ >= src_.size()) fail(t, "unterminated string");
            char e = src_[pos_++];
            switch (e) {
                case '"': case '\'': case '\\': case '/': t.text += e; break;
                case 'b': t.text += '\b'; break;
                case 'f': t.text += '\f'; break;
                case 'n': t.text += '\n'; break;
                case 'r': t.text += '\r'; break;
                case 't': t.text += '\t'; break;
                case 'u': {
                    char32_t cp = static_cast<char32_t>(hex4(t));
                    if (cp >= 0xD800 && cp <= 0xDBFF && src_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        char32_t lo = static_cast<char32_t>(hex4(t));
                        if (lo >= 0xDC00 && lo <= 0xDFFF) cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        else cp = 0xFFFD;
                    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                        cp = 0xFFFD;
                    }
                    core::utf16::append(t.text, cp);
                    break;
                }
                default: fail(t, std::string("unknown escape \\") + printable(e));
            }
        }
    }

    std::string_view src_;
    size_t pos_ = 0;
    int line_ = 1;
    size_t lineStart_ = 0;
};

// ---- Syntax tree --------------------------------------------------------------------------

struct Node {
    enum class K { Literal, Var, Object, Array, Member, Index, Pluck, Neg, Not, Binary, Api };
    K kind;
    Json literal;
    std::string name;  // variable, field, operator, method
    std::vector<std::string> keys;
    std::vector<std::unique_ptr<Node>> kids;
    int height = 1;  // longest path to a leaf; bounded so evaluation cannot exhaust the stack
};
using NodePtr = std::unique_ptr<Node>;

struct Stmt {
    enum class K { Var, Assign, Return, If, Expr };
    K kind;
    std::string name;
    NodePtr expr;
    std::vector<Stmt> then;
    std::vector<Stmt> otherwise;
};

}  // namespace

struct Script::Program {
    std::vector<Stmt> statements;
};

namespace {

class Parser {
public:
    Parser(std::vector<Token> tokens, int maxDepth) : t_(std::move(tokens)), maxDepth_(maxDepth) {}

    std::vector<Stmt> program() {
        std::vector<Stmt> out;
        while (!atEnd()) out.push_back(statement());
        return out;
    }

private:
    const Token& peek(size_t ahead = 0) const { return t_[std::min(i_ + ahead, t_.size() - 1)]; }
    bool atEnd() const { return peek().kind == Tok::End; }
    bool isPunct(const char* p, size_t ahead = 0) const { return peek(ahead).kind == Tok::Punct && peek(ahead).text == p; }
    bool isWord(const char* w, size_t ahead = 0) const { return peek(ahead).kind == Tok::Ident && peek(ahead).text == w; }
    const Token& next() {
        const Token& t = peek();
        if (i_ < t_.size() - 1) ++i_;
        return t;
    }

    [[noreturn]] void fail(const std::string& what) const {
        const Token& t = peek();
        std::string found = t.kind == Tok::End ? "end of script" : t.kind == Tok::String ? "a string" : "'" + (t.kind == Tok::Number ? t.number.dump() : t.text) + "'";
        throw SyntaxError{what + ", found " + found + " at line " + std::to_string(t.line) + ", column " + std::to_string(t.col)};
    }
    void expect(const char* p) {
        if (!isPunct(p)) fail(std::string("expected '") + p + "'");
        next();
    }
    std::string identifier() {
        static const char* reserved[] = {"var", "return", "if", "else", "true", "false", "null", "API"};
        if (peek().kind != Tok::Ident) fail("expected a name");
        for (const char* r : reserved)
            if (peek().text == r) fail("expected a name");
        return next().text;
    }
    // A statement ends with ';', which may be left out before '}' or the end.
    void endStatement() {
        if (isPunct(";")) next();
        else if (!atEnd() && !isPunct("}")) fail("expected ';'");
    }

    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser) {
            if (++p.depth_ > p.maxDepth_) p.fail("nesting too deep");
        }
        ~DepthGuard() { --p.depth_; }
    };

    Stmt statement() {
        DepthGuard guard(*this);
        Stmt s;
        if (isWord("var")) {
            next();
            s.kind = Stmt::K::Var;
            s.name = identifier();
            expect("=");
            s.expr = expression();
            endStatement();
        } else if (isWord("return")) {
            next();
            s.kind = Stmt::K::Return;
            if (!isPunct(";") && !isPunct("}") && !atEnd()) s.expr = expression();
            endStatement();
        } else if (isWord("if")) {
            next();
            s.kind = Stmt::K::If;
            expect("(");
            s.expr = expression();
            expect(")");
            s.then = block();
            if (isWord("else")) {
                next();
                if (isWord("if")) s.otherwise.push_back(statement());
                else s.otherwise = block();
            }
        } else if (peek().kind == Tok::Ident && isPunct("=", 1)) {
            s.kind = Stmt::K::Assign;
            s.name = identifier();
            next();
            s.expr = expression();
            endStatement();
        } else {
            s.kind = Stmt::K::Expr;
            s.expr = expression();
            endStatement();
        }
        return s;
    }

    std::vector<Stmt> block() {
        std::vector<Stmt> out;
        if (!isPunct("{")) {
            out.push_back(statement());
            return out;
        }
        next();
        while (!isPunct("}")) {
            if (atEnd()) fail("expected '}'");
            out.push_back(statement());
        }
        next();
        return out;
    }

    static NodePtr make(Node::K kind) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        return n;
    }
    NodePtr seal(NodePtr n) const {
        for (const auto& k : n->kids) n->height = std::max(n->height, k->height + 1);
        if (n->height > maxDepth_) fail("nesting too deep");
        return n;
    }
    NodePtr binary(std::string op, NodePtr a, NodePtr b) const {
        auto n = make(Node::K::Binary);
        n->name = std::move(op);
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return seal(std::move(n));
    }

    NodePtr expression() {
        DepthGuard guard(*this);
        return orExpr();
    }
    NodePtr orExpr() {
        NodePtr a = andExpr();
        while (isPunct("||")) {
            next();
            a = binary("||", std::move(a), andExpr());
        }
        return a;
    }
    NodePtr andExpr() {
        NodePtr a = equality();
        while (isPunct("&&")) {
            next();
            a = binary("&&", std::move(a), equality());
        }
        return a;
    }
    NodePtr equality() {
        NodePtr a = additive();
        while (isPunct("==") || isPunct("!=")) {
            std::string op = next().text;
            a = binary(op, std::move(a), additive());
        }
        return a;
    }
    NodePtr additive() {
        NodePtr a = unary();
        while (isPunct("+") || isPunct("-")) {
            std::string op = next().text;
            a = binary(op, std::move(a), unary());
        }
        return a;
    }
    NodePtr unary() {
        DepthGuard guard(*this);
        if (isPunct("-") || isPunct("!")) {
            auto n = make(next().text == "-" ? Node::K::Neg : Node::K::Not);
            n->kids.push_back(unary());
            return seal(std::move(n));
        }
        return postfix(primary());
    }
    NodePtr postfix(NodePtr e) {
        for (;;) {
            if (isPunct(".")) {
                next();
                auto n = make(Node::K::Member);
                n->name = identifier();
                n->kids.push_back(std::move(e));
                e = seal(std::move(n));
            } else if (isPunct("[")) {
                next();
                auto n = make(Node::K::Index);
                n->kids.push_back(std::move(e));
                n->kids.push_back(expression());
                expect("]");
                e = seal(std::move(n));
            } else if (isPunct("@")) {
                next();
                expect(".");
                auto n = make(Node::K::Pluck);
                n->name = identifier();
                n->kids.push_back(std::move(e));
                e = seal(std::move(n));
            } else {
                return e;
            }
        }
    }
    NodePtr primary() {
        const Token& t = peek();
        if (t.kind == Tok::Number) {
            auto n = make(Node::K::Literal);
            n->literal = next().number;
            return n;
        }
        if (t.kind == Tok::String) {
            auto n = make(Node::K::Literal);
            n->literal = next().text;
            return n;
        }
        if (isPunct("(")) {
            next();
            NodePtr e = expression();
            expect(")");
            return e;
        }
        if (isPunct("{")) return objectLiteral();
        if (isPunct("[")) {
            next();
            auto n = make(Node::K::Array);
            while (!isPunct("]")) {
                n->kids.push_back(expression());
                if (!isPunct(",")) break;
                next();
            }
            expect("]");
            return seal(std::move(n));
        }
        if (t.kind == Tok::Ident) {
            if (t.text == "true" || t.text == "false" || t.text == "null") {
                auto n = make(Node::K::Literal);
                n->literal = t.text == "null" ? Json(nullptr) : Json(t.text == "true");
                next();
                return n;
            }
            if (t.text == "API") return apiCall();
            static const char* reserved[] = {"var", "return", "if", "else"};
            for (const char* r : reserved)
                if (t.text == r) fail("expected a value");
            auto n = make(Node::K::Var);
            n->name = next().text;
            return n;
        }
        fail("expected a value");
    }
    NodePtr objectLiteral() {
        expect("{");
        auto n = make(Node::K::Object);
        while (!isPunct("}")) {
            const Token& k = peek();
            if (k.kind != Tok::String && k.kind != Tok::Ident) fail("expected a key");
            n->keys.push_back(next().text);
            expect(":");
            n->kids.push_back(expression());
            if (!isPunct(",")) break;
            next();
        }
        expect("}");
        return seal(std::move(n));
    }
    NodePtr apiCall() {
        next();  // API
        expect(".");
        std::string method = identifier();
        if (isPunct(".")) {
            next();
            method += "." + identifier();
        }
        expect("(");
        auto n = make(Node::K::Api);
        n->name = std::move(method);
        if (!isPunct(")")) n->kids.push_back(expression());
        expect(")");
        return seal(std::move(n));
    }

    std::vector<Token> t_;
    size_t i_ = 0;
    int depth_ = 0;
    int maxDepth_;
};

// ---- Evaluation ---------------------------------------------------------------------------

struct Returned {
    Json value;
};

class Evaluator {
public:
    Evaluator(const Script::Api& api, const Script::Limits& limits) : api_(api), limits_(limits) {}

    Json run(const std::vector<Stmt>& program) {
        try {
            exec(program);
        } catch (Returned& r) {
            return std::move(r.value);
        }
        return nullptr;
    }

private:
    void exec(const std::vector<Stmt>& block) {
        for (const Stmt& s : block) {
            switch (s.kind) {
                case Stmt::K::Var:
                case Stmt::K::Assign: vars_[s.name] = eval(*s.expr); break;
                case Stmt::K::Return: throw Returned{s.expr ? eval(*s.expr) : Json(nullptr)};
                case Stmt::K::If: exec(truthy(eval(*s.expr)) ? s.then : s.otherwise); break;
                case Stmt::K::Expr: eval(*s.expr); break;
            }
        }
    }

    static bool truthy(const Json& v) {
        if (v.is_null()) return false;
        if (v.is_boolean()) return v.get<bool>();
        if (v.is_number()) return v.get<double>() != 0;
        if (v.is_string()) return !v.get_ref<const std::string&>().empty();
        return true;
    }

    static std::string text(const Json& v) {
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number() || v.is_boolean()) return core::jsonToString(v);
        if (v.is_null()) return "null";
        return v.dump();
    }

    static std::optional<Json> number(const Json& v) {
        if (v.is_number()) return v;
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            std::int64_t i = 0;
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
            if (!s.empty() && ec == std::errc() && p == s.data() + s.size()) return Json(i);
        }
        return std::nullopt;
    }

    Json arithmetic(const std::string& op, const Json& a, const Json& b) {
        if (op == "+" && (a.is_string() || b.is_string())) {
            std::string s = text(a) + text(b);
            if (s.size() > limits_.maxStringBytes) throw ScriptError("a string grew too long");
            return s;
        }
        auto x = number(a);
        auto y = number(b);
        if (!x || !y) throw ScriptError("'" + op + "' needs numbers");
        if (x->is_number_integer() && y->is_number_integer()) {
            std::int64_t r = 0;
            bool overflow = op == "+" ? __builtin_add_overflow(x->get<std::int64_t>(), y->get<std::int64_t>(), &r)
                                      : __builtin_sub_overflow(x->get<std::int64_t>(), y->get<std::int64_t>(), &r);
            if (!overflow) return r;
        }
        return op == "+" ? x->get<double>() + y->get<double>() : x->get<double>() - y->get<double>();
    }

    Json eval(const Node& n) {
        if (++steps_ > limits_.maxSteps) throw ScriptError("the script takes too long");
        switch (n.kind) {
            case Node::K::Literal: return n.literal;
            case Node::K::Var: {
                auto it = vars_.find(n.name);
                if (it == vars_.end()) throw ScriptError("undefined variable " + n.name);
                return it->second;
            }
            case Node::K::Object: {
                Json o = Json::object();
                for (size_t i = 0; i < n.keys.size(); ++i) o[n.keys[i]] = eval(*n.kids[i]);
                return o;
            }
            case Node::K::Array: {
                Json a = Json::array();
                for (const auto& k : n.kids) a.push_back(eval(*k));
                return a;
            }
            case Node::K::Member: {
                Json v = eval(*n.kids[0]);
                const Json* f = core::jsonFind(v, n.name);
                return f ? *f : Json(nullptr);
            }
            case Node::K::Index: {
                Json v = eval(*n.kids[0]);
                Json i = eval(*n.kids[1]);
                if (v.is_array()) {
                    auto idx = number(i);
                    if (!idx || !idx->is_number_integer()) return nullptr;
                    std::int64_t k = idx->get<std::int64_t>();
                    return k >= 0 && static_cast<size_t>(k) < v.size() ? v[static_cast<size_t>(k)] : Json(nullptr);
                }
                if (v.is_object() && i.is_string()) {
                    const Json* f = core::jsonFind(v, i.get_ref<const std::string&>());
                    return f ? *f : Json(nullptr);
                }
                return nullptr;
            }
            case Node::K::Pluck: {
                Json v = eval(*n.kids[0]);
                Json out = Json::array();
                if (v.is_array())
                    for (const auto& e : v)
                        if (const Json* f = core::jsonFind(e, n.name)) out.push_back(*f);
                return out;
            }
            case Node::K::Neg: {
                Json v = eval(*n.kids[0]);
                auto x = number(v);
                if (!x) throw ScriptError("'-' needs a number");
                if (x->is_number_integer() && x->get<std::int64_t>() != INT64_MIN) return -x->get<std::int64_t>();
                return -x->get<double>();
            }
            case Node::K::Not: return !truthy(eval(*n.kids[0]));
            case Node::K::Binary: {
                const std::string& op = n.name;
                if (op == "&&" || op == "||") {
                    Json a = eval(*n.kids[0]);
                    if (truthy(a) == (op == "||")) return a;
                    return eval(*n.kids[1]);
                }
                Json a = eval(*n.kids[0]);
                Json b = eval(*n.kids[1]);
                if (op == "==") return a == b;
                if (op == "!=") return a != b;
                return arithmetic(op, a, b);
            }
            case Node::K::Api: {
                Json args = n.kids.empty() ? Json::object() : eval(*n.kids[0]);
                if (!args.is_object()) throw ScriptError("the arguments of API." + n.name + " must be an object");
                if (++calls_ > limits_.maxApiCalls) throw ScriptError("too many API calls in one script");
                return api_(n.name, args);
            }
        }
        return nullptr;
    }

    const Script::Api& api_;
    const Script::Limits& limits_;
    std::map<std::string, Json> vars_;
    long steps_ = 0;
    int calls_ = 0;
};

}  // namespace

Script::Script(std::unique_ptr<Program> program, Limits limits) : program_(std::move(program)), limits_(limits) {}
Script::~Script() = default;

std::unique_ptr<Script> Script::parse(std::string_view code, std::string& error, const Limits& limits) {
    if (code.size() > limits.maxCodeBytes) {
        error = "the script is too long";
        return nullptr;
    }
    try {
        auto program = std::make_unique<Program>();
        program->statements = Parser(Lexer(code).run(), limits.maxDepth).program();
        return std::unique_ptr<Script>(new Script(std::move(program), limits));
    } catch (const SyntaxError& e) {
        error = e.message;
        return nullptr;
    }
}

Json Script::run(const Api& api) const { return Evaluator(api, limits_).run(program_->statements); }

}  // namespace sim
