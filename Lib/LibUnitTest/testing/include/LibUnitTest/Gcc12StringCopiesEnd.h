// Closes the region that Gcc12StringCopiesBegin.h opened (GCC bug 105329). No include guard: see there.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic pop
#endif
