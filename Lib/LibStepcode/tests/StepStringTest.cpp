// STEP string escapes: decoding of stored texts (\X2\, \X4\, \X\, \S\ with page directives, doubled apostrophes
// and backslashes, malformed escapes), encoding, and round trips through the stored form.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LibStepcode/LibStepcodeCommon.h"
#include "LibUnitTest/Prerequisite.h"
#include "TestSupport.h"

namespace {

using STPIF::LibStepcodeCommon;

// Checks the two directions of the string conversion separately with tables of literal cases, then
// together. The decoder and encoder work on raw stored text, while StepStringValueToCString and
// CStringToSdaiString add the handling of the enclosing apostrophes on top. Later tests send texts
// through storing and reading back, first chosen ones, then random ones, then the values found in
// real model files. Each case stands alone and no state is carried from one to the next.
struct DecodeCase {
  const char* label;
  const char* stored;
  const char* decoded;  // UTF-8
};

class DecodeStepString : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeStepString, GivesTheCharacters) {
  // The Escapes suite below has no name generator, so its cases are only numbered; the stored text
  // in the message tells which one failed. Enclosing apostrophes are part of both sides, since the
  // decoder keeps them.
  EXPECT_EQ(LibStepcodeCommon::DecodeStepString(GetParam().stored), GetParam().decoded) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, DecodeStepString,
    ::testing::Values(DecodeCase{"Plain", "abc def", "abc def"}, DecodeCase{"Empty", "", ""},
                      DecodeCase{"OneRun", "\\X2\\00410042\\X0\\", "AB"},
                      DecodeCase{"TextAroundTwoRuns", "x\\X2\\0041\\X0\\y\\X2\\0042\\X0\\z", "xAyBz"},
                      DecodeCase{"EmptyRun", "a\\X2\\\\X0\\b", "ab"},
                      DecodeCase{"ZeroEndsTheRun", "\\X2\\004100000042\\X0\\tail", "Atail"},
                      DecodeCase{"LowerCaseHex", "caf\\X2\\00e9\\X0\\", "caf\xc3\xa9"},
                      DecodeCase{"TwoUnitsOneRun", "\\X2\\65E5672C\\X0\\", "\xe6\x97\xa5\xe6\x9c\xac"},
                      DecodeCase{"SurrogatePair", "\\X2\\D83DDE00\\X0\\", "\xf0\x9f\x98\x80"},
                      DecodeCase{"SurrogatePairOverTwoRuns", "\\X2\\D83D\\X0\\\\X2\\DE00\\X0\\", "\xf0\x9f\x98\x80"},
                      DecodeCase{"LoneSurrogate", "\\X2\\D800\\X0\\!", "\xef\xbf\xbd!"},
                      DecodeCase{"FourByteRun", "\\X4\\0001F6000000004A\\X0\\", "\xf0\x9f\x98\x80J"},
                      DecodeCase{"FourByteOutOfRange", "\\X4\\00110000\\X0\\", "\xef\xbf\xbd"},
                      DecodeCase{"EightBit", "Wohn\\X\\FCberbauung",
                                 "Wohn\xc3\xbc"
                                 "berbauung"},
                      DecodeCase{"EightBitLowerCase", "\\X\\e9", "\xc3\xa9"},
                      DecodeCase{"EightBitNul", "a\\X\\00b", "ab"}, DecodeCase{"Shift", "\\S\\D", "\xc3\x84"},
                      DecodeCase{"ShiftWithPageB", "\\PB\\\\S\\!", "\xc4\x84"},
                      DecodeCase{"PageResetsWithAString", "'\\PB\\x''\\S\\!'", "'x'\xc4\x84'"},
                      DecodeCase{"ShiftOfAnApostrophe", "'\\S\\'''", "'\xc2\xa7'"},
                      DecodeCase{"ShiftOfABackslash", "\\S\\\\\\", "\xc3\x9c"},
                      DecodeCase{"DoubledApostrophe", "'O''Brien'", "'O'Brien'"},
                      DecodeCase{"OnlyDelimiters", "''", "''"}, DecodeCase{"OneApostrophe", "''''", "'''"},
                      DecodeCase{"TypedValue", "IFCLABEL('it''s \\X2\\00E9\\X0\\')", "IFCLABEL('it's \xc3\xa9')"},
                      DecodeCase{"List", "('a''b','c\\\\d')", "('a'b','c\\d')"},
                      DecodeCase{"DoubledBackslash", "a\\\\b", "a\\b"},
                      DecodeCase{"EscapeTextWrittenDoubled", "\\\\X2\\\\0041\\\\X0\\\\", "\\X2\\0041\\X0\\"}));

INSTANTIATE_TEST_SUITE_P(Malformed, DecodeStepString,
                         ::testing::Values(DecodeCase{"OddHex", "a\\X2\\004\\X0\\b", "a\\X2\\004\\X0\\b"},
                                           DecodeCase{"NoEnd", "a\\X2\\0041", "a\\X2\\0041"},
                                           DecodeCase{"RunAtTheEnd", "abc\\X2\\", "abc\\X2\\"},
                                           DecodeCase{"NotHex", "\\X2\\00G1\\X0\\", "\\X2\\00G1\\X0\\"},
                                           DecodeCase{"FourByteGroupTooShort", "\\X4\\0041\\X0\\", "\\X4\\0041\\X0\\"},
                                           DecodeCase{"EightBitCut", "\\X\\F", "\\X\\F"},
                                           DecodeCase{"EightBitBare", "\\X\\", "\\X\\"},
                                           DecodeCase{"ShiftAtTheEnd", "\\S\\", "\\S\\"},
                                           DecodeCase{"ShiftOfAClosingApostrophe", "'\\S\\'", "'\\S\\'"},
                                           DecodeCase{"UnknownPage", "\\PZ\\x", "\\PZ\\x"},
                                           DecodeCase{"SingleBackslash", "C:\\temp\\a.ifc", "C:\\temp\\a.ifc"},
                                           DecodeCase{"TrailingBackslash", "a\\", "a\\"},
                                           DecodeCase{"GoodRunAfterABadOne", "\\X2\\12\\X2\\0041\\X0\\", "\\X2\\12A"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The encoded form has no enclosing apostrophes; those are added by CStringToSdaiString.
struct EncodeCase {
  const char* label;
  const wchar_t* text;
  const char* encoded;
};

class EncodeStepString : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeStepString, WritesTheStoredForm) {
  EXPECT_EQ(LibStepcodeCommon::EncodeStepString(GetParam().text), GetParam().encoded) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeStepString,
    ::testing::Values(EncodeCase{"Empty", L"", ""}, EncodeCase{"Plain", L"Wall 01 (ext.)", "Wall 01 (ext.)"},
                      EncodeCase{"Apostrophe", L"O'Brien", "O''Brien"}, EncodeCase{"Backslash", L"a\\b", "a\\\\b"},
                      EncodeCase{"EscapeLookalike", L"\\X2\\0041\\X0\\", "\\\\X2\\\\0041\\\\X0\\\\"},
                      EncodeCase{"Latin", L"caf\u00e9", "caf\\X2\\00E9\\X0\\"},
                      EncodeCase{"TwoAdjacentOneRun", L"\u65e5\u672c", "\\X2\\65E5672C\\X0\\"},
                      EncodeCase{"AsciiSplitsRuns", L"\u65e5a\u672c", "\\X2\\65E5\\X0\\a\\X2\\672C\\X0\\"},
                      EncodeCase{"AboveTheBasicPlane", L"\U0001F600", "\\X2\\D83DDE00\\X0\\"},
                      EncodeCase{"ControlCharacters", L"a\r\nb\tc", "a\\X2\\000D000A\\X0\\b\\X2\\0009\\X0\\c"},
                      EncodeCase{"NotACodePoint", L"\x110000", "\\X2\\FFFD\\X0\\"},
                      EncodeCase{"SurrogateCodePoint", L"\xD800", "\\X2\\FFFD\\X0\\"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EncodeStepString, LeavesOutNul) {
  // The length of 3 is given because a wide literal taken without it would end at the NUL, and the
  // b would never reach the encoder.
  EXPECT_EQ(LibStepcodeCommon::EncodeStepString(CString(std::wstring(L"a\0b", 3))), "ab");
}

TEST(CStringToSdaiString, PutsTheEncodedTextBetweenApostrophes) {
  EXPECT_EQ(STPIF::CStringToSdaiString(L"Wall").asStr(), "'Wall'");
  EXPECT_EQ(STPIF::CStringToSdaiString(L"").asStr(), "''");
  EXPECT_EQ(STPIF::CStringToSdaiString(L"O'Brien").asStr(), "'O''Brien'");
  EXPECT_EQ(STPIF::CStringToSdaiString(L"M\u00fchle").asStr(), "'M\\X2\\00FC\\X0\\hle'");
  // An empty text is a value of two apostrophes, which is different from an unset one.
  EXPECT_FALSE(STPIF::CStringToSdaiString(L"").is_null());
}

struct ValueCase {
  const char* stored;
  const wchar_t* text;
};

class StepStringValueToCString : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StepStringValueToCString, ReadsTheText) {
  EXPECT_EQ(STPIF::StepStringValueToCString(GetParam().stored), CString(GetParam().text)) << GetParam().stored;
}

// A lone apostrophe and no characters at all both read as an empty text, as does a run holding
// only a zero unit.
INSTANTIATE_TEST_SUITE_P(Values, StepStringValueToCString,
                         ::testing::Values(ValueCase{"''", L""}, ValueCase{"'", L""}, ValueCase{"", L""},
                                           ValueCase{"'a'", L"a"}, ValueCase{"''''", L"'"},
                                           ValueCase{"'O''Brien'", L"O'Brien"},
                                           ValueCase{"'Wohn\\X\\FCberbauung'", L"Wohn\u00fcberbauung"},
                                           ValueCase{"'\\X2\\0000\\X0\\'", L""}));

// The first characters of a stored value are those of the whole text, whatever the count asked for: through
// escapes, doubled apostrophes and a surrogate pair of a run, up to and past the closing apostrophe.
TEST(StepStringValueToCString, FirstCharactersAreThoseOfTheWholeText) {
  // The literals cover forms the encoder does not write, such as \X4\, \X\, \S\, a pair split over
  // two runs and raw UTF-8 bytes; the texts added below cover the encoder's own output.
  std::vector<std::string> stored{"''",
                                  "'a'",
                                  "'plain text of some length'",
                                  "'O''Brien''s ''quoted'''",
                                  "'\\X2\\D83DDE00D83DDE01D83DDE02\\X0\\'",
                                  "'\\X2\\D83D\\X0\\\\X2\\DE00\\X0\\x'",
                                  "'\\X4\\0001F6000001F601\\X0\\y'",
                                  "'Wohn\\X\\FCberbauung \\PB\\\\S\\!'",
                                  "'caf\xc3\xa9 as the file holds it'"};
  for (const wchar_t* text : {L"\U0001F600 smile \U0001F600\U0001F601", L"\u00e9'\u00e9\\\u00e9",
                              L"\u65e5\u672c\u8a9e and more", L"line\nbreak\ttab"})
    stored.push_back(STPIF::CStringToSdaiString(text).asStr());
  stored.push_back(STPIF::CStringToSdaiString(CString(std::wstring(40, L'\U0001F600'))).asStr());
  for (const std::string& value : stored) {
    const CString whole = STPIF::StepStringValueToCString(value);
    // The count runs two past the length, where Left gives the whole text: for 'a' the counts 0 to
    // 3 expect an empty text once and then a three times.
    for (std::size_t count = 0; count <= static_cast<std::size_t>(whole.GetLength()) + 2; ++count) {
      EXPECT_EQ(STPIF::StepStringValueToCString(value, count), whole.Left(static_cast<int>(count)))
          << value << " " << count;
    }
  }
}

// Every text comes back from its stored form: apostrophes and backslashes anywhere, escape lookalikes, text
// outside ASCII and above the basic plane, control characters.
class StoredRoundTrip : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(StoredRoundTrip, GivesTheTextBack) {
  const CString text(GetParam());
  const SDAI_String stored = STPIF::CStringToSdaiString(text);
  EXPECT_EQ(STPIF::StepStringValueToCString(stored.View()), text) << stored.asStr();
  // Bytes from 80 hex up fail this whether char is signed or not: as negative values they miss the
  // lower bound, otherwise the upper one.
  for (char c : stored.View()) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "stored text is printable ASCII";
}

// A typed \X\FC must come back as those five characters and not as the letter it would stand for
// in a file, which holds only because storing doubles the backslashes.
INSTANTIATE_TEST_SUITE_P(Texts, StoredRoundTrip,
                         ::testing::Values(L"", L"plain", L"'", L"''", L"'leading", L"trailing'", L"O'Brien", L"it''s",
                                           L"\\", L"a\\\\b", L"C:\\temp\\", L"\\X2\\0041\\X0\\", L"\\X\\FC", L"\\S\\A",
                                           L"\\PB\\", L"'\\'\\", L"M\u00fchlemattstrasse", L"\u65e5\u672c\u8a9e",
                                           L"\u65e5a\u672c", L"\U0001F600 smile \U0001F600\U0001F601",
                                           L"line\nbreak\ttab", L"\u00e9'\u00e9\\\u00e9",
                                           L"Wall (external) #12 = $ ;"));

// Apostrophes are left out because the encoder doubles them, and without enclosing apostrophes the
// decoder takes such a pair for an empty string and keeps both.
TEST(StoredRoundTrip, BareEncodingDecodesBackForTextsWithoutApostrophes) {
  for (const wchar_t* text : {L"abc", L"a\\b", L"\\X2\\0041\\X0\\", L"caf\u00e9 \U0001F600", L"x\\\\y"}) {
    EXPECT_EQ(CString(LibStepcodeCommon::DecodeStepString(LibStepcodeCommon::EncodeStepString(text))), CString(text))
        << PLATFORM::WideToUtf8(text);
  }
}

// Random texts over the characters that matter to the escapes: decoding ends, never reads past the input (the
// sanitizers watch) and gives valid UTF-8; encoding what was decoded and decoding again changes nothing.
TEST(DecodeStepString, StaysInsideAnyInput) {
  // Characters that occur several times are drawn more often: the backslash has 4 of the 21
  // places, which makes escapes and half escapes frequent in short inputs.
  const std::string alphabet = "\\\\\\''XX2400SPBI\\Aa9fF";
  // The fixed seed, with plain remainders instead of a library distribution, gives the same inputs
  // on every run and every standard library, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int n = 0; n < 20000; ++n) {
    std::string input(static_cast<std::size_t>(random() % 24), ' ');
    for (char& c : input) c = alphabet[random() % alphabet.size()];
    const std::string decoded = LibStepcodeCommon::DecodeStepString(input);
    const std::wstring wide = PLATFORM::Utf8ToWide(decoded);
    // Invalid UTF-8 would not survive the way to wide characters and back unchanged, so equality
    // here shows that the decoder's output was valid.
    ASSERT_EQ(PLATFORM::WideToUtf8(wide), decoded) << input;
    const SDAI_String stored = STPIF::CStringToSdaiString(CString(wide));
    ASSERT_EQ(STPIF::StepStringValueToCString(stored.View()), CString(wide)) << input;
  }
}

// The string values of real files: each decodes, and storing its text and reading it back gives the same text.
TEST(DecodeStepString, ReadsTheStringsOfTheSharedModels) {
  const std::filesystem::path folder = STPIFTEST::SharedData() / "ifc";
  KESTREL_REQUIRE(std::filesystem::exists(folder / "Sample_entities.ifc"), "the shared models in " << folder);
  int strings = 0;
  bool sawUmlaut = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // String values as the exchange-file syntax delimits them (a doubled apostrophe stays inside).
    for (std::size_t i = text.find('\''); i != std::string::npos; i = text.find('\'', i)) {
      std::size_t j = i + 1;
      // Stops at an apostrophe that is not followed by another. In 'a''b' the index goes 1, 2,
      // skips the pair to 4, then reaches 5, and the value is the six characters from 0 to 5.
      while (j < text.size() && !(text[j] == '\'' && (j + 1 >= text.size() || text[j + 1] != '\''))) {
        j += (text[j] == '\'') ? 2 : 1;
      }
      // No closing apostrophe was found, so the rest of this file holds no further value.
      if (j >= text.size()) break;
      const std::string stored = text.substr(i, j + 1 - i);
      const CString value = STPIF::StepStringValueToCString(stored);
      ++strings;
      sawUmlaut = sawUmlaut || value.Find(L"Wohn\u00fcberbauung") >= 0;
      ASSERT_EQ(STPIF::StepStringValueToCString(STPIF::CStringToSdaiString(value).View()), value)
          << entry.path().filename() << ": " << stored;
      // The search must resume behind the closing apostrophe, or that one would be taken for the
      // next opening.
      i = j + 1;
    }
  }
  // Guards against a scan that finds next to nothing and so passes without having checked
  // anything.
  EXPECT_GT(strings, 1000);
  EXPECT_TRUE(sawUmlaut) << "Sample_entities.ifc writes Wohn\\X\\FCberbauung";
}

}  // namespace
