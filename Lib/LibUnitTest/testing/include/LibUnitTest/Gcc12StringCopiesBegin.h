// Included after a test file's other includes, with Gcc12StringCopiesEnd.h at the file's end: the code between
// them is not checked for overlapping copies (-Wrestrict) by GCC 12. At -O2 and above GCC 12 reports impossible
// overlaps ("accessing 9223372036854775810 or more bytes ... may overlap") inside std::string's own replace where a
// short literal is put before or into a string: GCC bug 105329, a false report, fixed in GCC 13. Only the file's
// own code is left out (also when it is compiled in a batch with others); other compilers, and GCC from 13 on,
// check it as every other file. No include guard: every file of a batch opens its own region.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
