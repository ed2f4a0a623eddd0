// What the test add-in prints and knows, as the tests expect it.
#pragma once

namespace TESTADDIN {

// The lines the add-ins print to the command pane.
inline constexpr const wchar_t* kOpened = L"test add-in: database opened";
inline constexpr const wchar_t* kDeleted = L"test add-in: database deleted";
inline constexpr const wchar_t* kTerminated = L"test add-in: terminated";
inline constexpr const wchar_t* kCommandRan = L"test add-in: command ran";
// The one command the add-in knows, and the extension of its files.
inline constexpr const wchar_t* kCommand = L"_CmdTestAddIn";
inline constexpr const wchar_t* kExtension = L".tst";

}  // namespace TESTADDIN
