// The third direction of the walks CRecordReader reads and CRecordWriter writes: each item of a
// record as one line "<names>=<value>", the names the items' own, so a digest of a record holds
// every item it stores without a list of its own. The walk takes the writing path (the values as
// they would be stored). Floating-point values are printed exactly, in hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class CMyString;
class CMyWideString;

class CRecordDigest {
 public:
  // Every line starts with strLinePrefix; lines are appended to strOut.
  CRecordDigest(std::string& strOut, std::string strLinePrefix);
  static constexpr bool kWriting = true;

  template <class T>
  void Value(T& v, const char* pszWhat) {
    Line(pszWhat, Format(v));
  }
  // The n values on one line, separated by commas.
  template <class T>
  void Values(T* p, size_t n, const char* pszWhat) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + Format(p[i]);
    Line(pszWhat, s);
  }
  void Count(int32_t& n, uint32_t, const char* pszWhat) { Value(n, pszWhat); }
  void Flag(bool& b, const char* pszWhat) { Line(pszWhat, b ? "1" : "0"); }
  // Skipped bytes hold nothing.
  void Skip(size_t, const char*) {}
  void String(CMyString& str, const char* pszWhat);
  // The UTF-16 units as UTF-8.
  void WideString(CMyWideString& str, const char* pszWhat);
  void Text(char* psz, size_t nCapacity, const char* pszWhat);
  // An embedded record that describes itself, its items' names behind its own; one that does not
  // (yet) gives no line.
  template <class R>
  void Record(R& r, const char* pszWhat) {
    if constexpr (requires { r.Describe(*this); }) {
      Open(pszWhat);
      r.Describe(*this);
      Close();
    } else if constexpr (requires { r.DescribeValue(); }) {
      Line(pszWhat, r.DescribeValue());
    }
  }
  template <class R, class A>
  void Record(R& r, A arg, const char* pszWhat) {
    if constexpr (requires { r.Describe(*this, arg); }) {
      Open(pszWhat);
      r.Describe(*this, arg);
      Close();
    }
  }
  // An element of a list, its items named behind the list's name and the element's id
  // ("castles.12.unrest").
  template <class R>
  void Element(R& r, long long nID) {
    OpenElement(nID);
    r.Describe(*this);
    Close();
  }
  // A step written and read by hand; it keeps no member, and the digest leaves it out.
  template <class W, class Rd>
  void Step(const char*, W, Rd) {}
  void Fail(const char*) {}
  bool Ok() const { return true; }
  const char* Failed() const { return nullptr; }

  // A line of the caller's own, named behind the records open now.
  void Line(const char* pszWhat, const std::string& strValue);

 private:
  template <class T>
  static std::string Format(const T& v) {
    if constexpr (std::is_floating_point_v<T>)
      return FormatReal(static_cast<double>(v));
    else if constexpr (std::is_enum_v<T>)
      return Format(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_signed_v<T>)
      return std::to_string(static_cast<long long>(v));
    else
      return std::to_string(static_cast<unsigned long long>(v));
  }
  static std::string FormatReal(double d);
  void Open(const char* pszWhat);
  void OpenElement(long long nID);
  void Close();
  // The item's name in the lines: its words run together, each after the first capitalised; a
  // name met again in the same record is numbered from 2 on ("capital", "capital.2").
  std::string NameOf(const char* pszWhat);

  struct SScope {
    std::string strPath;
    // How often each name was seen in the scope (a hash map: a digest names millions of items).
    std::unordered_map<std::string, int> seen;
  };
  std::string& m_strOut;
  std::string m_strLinePrefix;
  std::vector<SScope> m_scopes;
};
