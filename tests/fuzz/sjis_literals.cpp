// Copies a C++ source file with the non-ASCII text of its plain narrow
// string and character literals converted from UTF-8 to CP932 and written
// as octal escapes, so that a compiler without -fexec-charset=CP932 (clang)
// builds the same bytes. Comments, prefixed literals (u8, u, U, L) and raw
// strings are copied as they are.
//   sjis_literals IN OUT
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool ident_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The identifier that ends right before `at`.
std::string word_before(const std::string& s, size_t at) {
  size_t b = at;
  while (b > 0 && ident_char(s[b - 1])) --b;
  return s.substr(b, at - b);
}

bool prefixed(const std::string& p) { return p == "u8" || p == "u" || p == "U" || p == "L"; }

bool to_cp932(const std::string& utf8, std::string* out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  std::string buf(in.size() * 2 + 4, '\0');
  char* ip = &in[0];
  size_t il = in.size();
  char* op = &buf[0];
  size_t ol = buf.size();
  const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
  iconv_close(cd);
  if (ok) out->assign(buf.data(), buf.size() - ol);
  return ok;
}

void octal(std::string* out, unsigned char c) {
  char e[5];
  std::snprintf(e, sizeof e, "\\%03o", c);
  *out += e;
}

// Converts the source; false (with a message) on text that CP932 lacks.
bool convert(const std::string& s, std::string* out, const char* name) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const char c = s[i];
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      size_t e = s.find('\n', i);
      if (e == std::string::npos) e = n;
      out->append(s, i, e - i);
      i = e;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      e = e == std::string::npos ? n : e + 2;
      out->append(s, i, e - i);
      i = e;
    } else if (c == '\'' && i > 0 && ident_char(s[i - 1]) && !prefixed(word_before(s, i))) {
      *out += c;  // a digit separator
      ++i;
    } else if (c == '"' || c == '\'') {
      const std::string prefix = word_before(s, i);
      const bool raw = c == '"' && !prefix.empty() && prefix.back() == 'R' &&
                       (prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR");
      if (raw) {
        size_t open = s.find('(', i);
        if (open == std::string::npos) return false;
        const std::string end = ")" + s.substr(i + 1, open - i - 1) + "\"";
        size_t e = s.find(end, open);
        e = e == std::string::npos ? n : e + end.size();
        out->append(s, i, e - i);
        i = e;
        continue;
      }
      const bool plain = !prefixed(prefix);
      *out += c;
      ++i;
      while (i < n && s[i] != c && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < n) {
          out->append(s, i, 2);
          i += 2;
          continue;
        }
        if (static_cast<unsigned char>(s[i]) < 0x80 || !plain) {
          *out += s[i++];
          continue;
        }
        size_t e = i;
        while (e < n && static_cast<unsigned char>(s[e]) >= 0x80) ++e;
        std::string sjis;
        if (!to_cp932(s.substr(i, e - i), &sjis)) {
          std::cerr << name << ": text with no CP932 form: " << s.substr(i, e - i) << "\n";
          return false;
        }
        for (unsigned char b : sjis) octal(out, b);
        i = e;
      }
      if (i < n) *out += s[i++];
    } else {
      *out += c;
      ++i;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sjis_literals IN OUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string out;
  if (!convert(ss.str(), &out, argv[1])) return 1;
  const std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary);
    o << out;
    if (!o) return 1;
  }
  return std::rename(tmp.c_str(), argv[2]) == 0 ? 0 : 1;
}
