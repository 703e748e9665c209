// Preprocessor helpers: HB_FOR_EACH(macro, ctx, a, b, c) expands macro(ctx, a) macro(ctx, b) ...
#pragma once

#define HB_PARENS ()
// Each level quadruples the rescans of the one below, giving over two hundred passes, which bounds
// how long a HB_FOR_EACH list can be.
#define HB_EXPAND(...) HB_EXPAND4(HB_EXPAND4(HB_EXPAND4(HB_EXPAND4(__VA_ARGS__))))
#define HB_EXPAND4(...) HB_EXPAND3(HB_EXPAND3(HB_EXPAND3(HB_EXPAND3(__VA_ARGS__))))
#define HB_EXPAND3(...) HB_EXPAND2(HB_EXPAND2(HB_EXPAND2(HB_EXPAND2(__VA_ARGS__))))
#define HB_EXPAND2(...) HB_EXPAND1(HB_EXPAND1(HB_EXPAND1(HB_EXPAND1(__VA_ARGS__))))
#define HB_EXPAND1(...) __VA_ARGS__
#define HB_FOR_EACH(macro, ctx, ...) __VA_OPT__(HB_EXPAND(HB_FOR_EACH_HELPER(macro, ctx, __VA_ARGS__)))
// HB_PARENS keeps HB_FOR_EACH_AGAIN from being called until the next rescan.
#define HB_FOR_EACH_HELPER(macro, ctx, a1, ...) \
  macro(ctx, a1) __VA_OPT__(HB_FOR_EACH_AGAIN HB_PARENS(macro, ctx, __VA_ARGS__))
#define HB_FOR_EACH_AGAIN() HB_FOR_EACH_HELPER
