#include "common/request_json.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/utf8.h"

namespace orv {

namespace {

// Reads JSON (RFC 8259, UTF-8 checked, a leading byte-order mark skipped) straight from the body.
// The library's reader keeps two growing copies of every token beside its value, so a 90 MB
// content cost four times its size; here each text is copied once into a buffer of its final
// size. Members are kept in the order written without a search for duplicates (the library's
// ordered object searches on every insert: quadratic), and containers are tracked on a list,
// not the call stack.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  std::optional<ordered_json> document() {
    if (s_.starts_with("\xEF\xBB\xBF")) i_ = 3;
    // An object's members gather on a list of their own: the object's own list holds constant
    // keys, so each time it grew it would copy every value in it.
    struct Open {
      ordered_json* value;
      std::vector<std::pair<std::string, ordered_json>> members;
    };
    ordered_json root;
    std::vector<Open> open;  // innermost last; only it grows, so the values of the others stay put
    auto place = [&](ordered_json&& v) -> ordered_json* {
      if (open.empty()) return &(root = std::move(v));
      auto& top = open.back();
      if (top.value->is_array()) {
        auto& items = top.value->get_ref<ordered_json::array_t&>();
        items.push_back(std::move(v));
        return &items.back();
      }
      return &(top.members.back().second = std::move(v));
    };
    auto member = [&]() {
      skipSpace();
      auto name = string();
      skipSpace();
      if (!name || !take(':')) return false;
      open.back().members.emplace_back(std::move(*name), nullptr);
      return true;
    };
    auto close = [&]() {
      auto& top = open.back();
      if (top.value->is_object()) {
        auto& members = top.value->get_ref<ordered_json::object_t&>();
        members.reserve(top.members.size());
        for (auto& [name, value] : top.members) members.emplace_back(std::move(name), std::move(value));
      }
      open.pop_back();
    };
    for (;;) {
      skipSpace();
      if (take('{') || take('[')) {
        bool object = s_[i_ - 1] == '{';
        open.push_back(Open{place(object ? ordered_json::object() : ordered_json::array()), {}});
        skipSpace();
        if (!take(object ? '}' : ']')) {
          if (object && !member()) return std::nullopt;
          continue;
        }
        close();
      } else {
        auto v = scalar();
        if (!v) return std::nullopt;
        place(std::move(*v));
      }
      // After a value: close containers, or go on to the next element.
      for (;;) {
        skipSpace();
        if (open.empty()) return i_ == s_.size() ? std::optional(std::move(root)) : std::nullopt;
        bool object = open.back().value->is_object();
        if (take(object ? '}' : ']')) {
          close();
          continue;
        }
        if (!take(',') || (object && !member())) return std::nullopt;
        break;
      }
    }
  }

 private:
  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool take(char c) {
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  std::optional<ordered_json> scalar() {
    if (i_ >= s_.size()) return std::nullopt;
    if (s_[i_] == '"') {
      auto text = string();
      if (!text) return std::nullopt;
      return ordered_json(std::move(*text));
    }
    if (word("true")) return ordered_json(true);
    if (word("false")) return ordered_json(false);
    if (word("null")) return ordered_json(nullptr);
    return number();
  }

  std::optional<ordered_json> number() {
    std::size_t start = i_;
    auto digits = [&] {
      std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > from;
    };
    bool negative = take('-');
    if (take('0')) {
    } else if (!digits()) {
      return std::nullopt;
    }
    bool integral = true;
    if (take('.')) {
      integral = false;
      if (!digits()) return std::nullopt;
    }
    if (take('e') || take('E')) {
      integral = false;
      if (!take('+')) take('-');
      if (!digits()) return std::nullopt;
    }
    std::string_view token = s_.substr(start, i_ - start);
    if (integral) {
      const char* end = token.data() + token.size();
      if (negative) {
        std::int64_t v = 0;
        if (auto r = std::from_chars(token.data(), end, v); r.ec == std::errc() && r.ptr == end) return ordered_json(v);
      } else {
        std::uint64_t v = 0;
        if (auto r = std::from_chars(token.data(), end, v); r.ec == std::errc() && r.ptr == end) return ordered_json(v);
      }
    }
    return ordered_json(std::strtod(std::string(token).c_str(), nullptr));
  }

  // Four hexadecimal digits after "\u".
  std::optional<std::uint32_t> hex4() {
    if (s_.size() - i_ < 4) return std::nullopt;
    std::uint32_t v = 0;
    auto r = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, v, 16);
    if (r.ptr != s_.data() + i_ + 4) return std::nullopt;
    i_ += 4;
    return v;
  }

  // The length of a well-formed UTF-8 sequence starting at i_ (RFC 3629), 0 when there is none.
  std::size_t utf8Length() const {
    auto at = [&](std::size_t k) { return i_ + k < s_.size() ? static_cast<unsigned char>(s_[i_ + k]) : 0u; };
    auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    unsigned b0 = at(0);
    if (in(b0, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
    if (in(b0, 0xE0, 0xEF)) {
      unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
      return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (in(b0, 0xF0, 0xF4)) {
      unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
      return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
  }

  // The quote that ends a text opened before `from`: the first one after an even run of
  // backslashes. memchr finds the quotes; the text between them is not looked at here.
  std::size_t closingQuote(std::size_t from) const {
    for (auto q = s_.find('"', from); q != std::string_view::npos; q = s_.find('"', q + 1)) {
      std::size_t k = q;
      while (k > from && s_[k - 1] == '\\') --k;
      if ((q - k) % 2 == 0) return q;
    }
    return std::string_view::npos;
  }

  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    // The closing quote bounds the text, so the result is allocated once.
    std::size_t end = closingQuote(i_);
    if (end == std::string_view::npos) return std::nullopt;
    std::string out;
    out.reserve(end - i_);
    // Bytes that stand for themselves (most of a list, all of base64) are checked here and
    // copied a run at a time, when an escape or the end comes.
    std::size_t run = i_;
    while (i_ < end) {
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c - 0x20u < 0x60u && c != '\\') {
        ++i_;
        continue;
      }
      if (c >= 0x80) {
        std::size_t n = utf8Length();
        if (n == 0) return std::nullopt;
        i_ += n;
        continue;
      }
      if (c < 0x20) return std::nullopt;
      out.append(s_.data() + run, i_ - run);
      // A backslash; the one before `end` is never last, as it would escape the closing quote.
      char e = s_[i_ + 1];
      i_ += 2;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto cp = hex4();
          if (!cp || (*cp >= 0xDC00 && *cp <= 0xDFFF)) return std::nullopt;
          if (*cp >= 0xD800 && *cp <= 0xDBFF) {
            if (!word("\\u")) return std::nullopt;
            auto low = hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
            *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
          }
          appendUtf8(out, *cp);
          break;
        }
        default: return std::nullopt;
      }
      run = i_;
    }
    out.append(s_.data() + run, i_ - run);
    ++i_;  // the closing quote
    return out;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::optional<ordered_json> parseRequestJson(std::string_view body) { return Reader(body).document(); }

}  // namespace orv
