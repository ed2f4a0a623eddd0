// The text type: pieces, searching, editing, comparison and tokens.
#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

#include "LibPlatform/CString.h"

namespace {

// Checks the text type by comparing each result with a literal: cutting out pieces, searching,
// editing in place, comparison, tokens, joining and conversion to UTF-8, and writing through a raw
// buffer. Positions count from 0, a search without a hit gives -1, and piece bounds outside the
// text are clamped instead of failing, so Mid(-3, 2) starts at 0 and still takes two characters.
// The tests share no state.
TEST(CString, PiecesClampLikeTheWindowsClass) {
  const CString s = L"model.ifc";
  EXPECT_EQ(CString(L"model"), s.Left(5));
  EXPECT_EQ(CString(L""), s.Left(-1));
  EXPECT_EQ(s, s.Left(100));
  EXPECT_EQ(CString(L"ifc"), s.Right(3));
  EXPECT_EQ(s, s.Right(100));
  EXPECT_EQ(CString(L".ifc"), s.Mid(5));
  EXPECT_EQ(CString(L".i"), s.Mid(5, 2));
  EXPECT_EQ(CString(L""), s.Mid(50));
  EXPECT_EQ(CString(L"mo"), s.Mid(-3, 2));
}

TEST(CString, Searching) {
  const CString s = L"a.ifc.3~";
  EXPECT_EQ(1, s.Find(L'.'));
  EXPECT_EQ(5, s.Find(L'.', 2));
  EXPECT_EQ(5, s.ReverseFind(L'.'));
  EXPECT_EQ(2, s.Find(L"ifc"));
  // The second argument is where the search starts: "ifc" begins at 2, so a start at 3 misses it.
  EXPECT_EQ(-1, s.Find(L"ifc", 3));
  EXPECT_EQ(-1, s.Find(L'.', 100));
  EXPECT_EQ(-1, s.ReverseFind(L'/'));
  EXPECT_EQ(6, s.FindOneOf(L"39"));
}

TEST(CString, Editing) {
  CString s = L"a-b-c";
  EXPECT_EQ(2, s.Replace(L"-", L"--"));
  EXPECT_EQ(CString(L"a--b--c"), s);
  // An empty search text matches nowhere and changes nothing.
  EXPECT_EQ(0, s.Replace(L"", L"x"));
  EXPECT_EQ(4, s.Remove(L'-'));
  EXPECT_EQ(CString(L"abc"), s);
  s.Insert(1, L"XY");
  EXPECT_EQ(CString(L"aXYbc"), s);
  s.Delete(1, 2);
  EXPECT_EQ(CString(L"abc"), s);
  s.MakeUpper();
  EXPECT_EQ(CString(L"ABC"), s);
  s.MakeLower().MakeReverse();
  EXPECT_EQ(CString(L"cba"), s);

  CString t = L"  \t padded \r\n";
  EXPECT_EQ(CString(L"padded"), t.Trim());
  CString u = L"xxaxx";
  // TrimLeft works on a copy, so u still has both ends to trim in the next check.
  EXPECT_EQ(CString(L"axx"), CString(u).TrimLeft(L'x'));
  EXPECT_EQ(CString(L"a"), u.Trim(L"x"));
}

TEST(CString, Comparison) {
  const CString s = L"IfcWall";
  EXPECT_TRUE(s == L"IfcWall");
  EXPECT_TRUE(L"IfcWall" == s);
  EXPECT_TRUE(s != L"IFCWALL");
  EXPECT_EQ(0, s.CompareNoCase(L"IFCWALL"));
  EXPECT_LT(s.CompareNoCase(L"ifcwallx"), 0);
  EXPECT_GT(s.Compare(L"IfcA"), 0);
  EXPECT_LT(CString(L"a"), CString(L"b"));
  std::map<CString, int> m{{L"b", 2}, {L"a", 1}};
  EXPECT_EQ(1, m.begin()->second);
  std::unordered_set<CString> set{L"x", L"y"};
  EXPECT_EQ(1u, set.count(L"x"));
}

TEST(CString, TokenizeSkipsEmptyTokensAndEndsWithMinusOne) {
  const CString s = L",,a,,bb,c,";
  int pos = 0;
  std::vector<CString> tokens;
  // The end shows in pos, not in the token: the call that returns "c" leaves pos valid, and the
  // next one sets it to -1.
  for (CString t = s.Tokenize(L",", pos); pos >= 0; t = s.Tokenize(L",", pos)) tokens.push_back(t);
  ASSERT_EQ(3u, tokens.size());
  EXPECT_EQ(CString(L"a"), tokens[0]);
  EXPECT_EQ(CString(L"bb"), tokens[1]);
  EXPECT_EQ(CString(L"c"), tokens[2]);
  EXPECT_EQ(-1, pos);
}

TEST(CString, ConcatenationAndConversion) {
  CString s = CString(L"a") + L"b" + L'c';
  s += "d";  // narrow text is UTF-8
  s += CString(L"e");
  EXPECT_EQ(CString(L"abcde"), s);
  const CStringA a = CString(L"\x00e9t\x00e9");
  EXPECT_EQ(CStringA("\xc3\xa9t\xc3\xa9"), a);
  EXPECT_EQ(CString(L"\x00e9t\x00e9"), CString(a));
  const wchar_t* p = s;
  EXPECT_EQ(std::wstring(L"abcde"), p);
  EXPECT_EQ(L'c', s[2]);
  EXPECT_EQ(5, s.GetLength());
}

TEST(CString, BufferAccess) {
  CString s;
  wchar_t* buf = s.GetBuffer(10);
  wcscpy(buf, L"abc");
  // Without a length, ReleaseBuffer takes it from the terminator: 3, not the 10 asked for.
  s.ReleaseBuffer();
  EXPECT_EQ(CString(L"abc"), s);
  EXPECT_EQ(3, s.GetLength());
}

}  // namespace
