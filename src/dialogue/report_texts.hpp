/*
 * These constants describe screens in Fortran format notation, which write_format fills with
 * values in the order of the fields. A slash ends a line, T moves to a column, and F9.2 prints
 * 13798 as 13798.00 with one space before it.
 */
#pragma once
// The format texts of the analysis report: the LONG or SHORT question and the two
// forms of the report. Shared by the report and its benchmark.

#include "console/format_text.hpp"

namespace acrewise::dialogue {

inline constexpr auto fmt_report_choice =
    console::format_text<"(' Do you want the LONG or SHORT output?')">;
// Both labels are 27 characters wide, so the two dollar amounts line up.
inline constexpr auto fmt_short_report = console::format_text<
    "(16X,'ACREWISE Analysis' /// ' Total maximum cashrent bid',13X,'$',F9.2 // "
    "' Maximum cash rent bid/acre',13X,'$',F9.2)">;
inline constexpr auto fmt_long_returns = console::format_text<
    "(//31X,'ACREWISE Analysis',//,'   Return from sale of crop',T50, '$', F10.2, /,"
    "'   Return from government payments:', /,'     Deficiency(ASCS yd X plant acr X def rate)',"
    "T50, '$', F10.2,/,'     Diversion (ASCS yd X div acr X div rate)',T50, '$', F10.2,/,"
    "'   (if gvmt pmt exceeds $50000, check pgm limits)',T51, '----------',/,' Gross Returns',"
    "T61,'$',F10.2 )">;
// The amounts end in columns 49, 60 and 71: single costs, subtotals, then totals. The last two
// match the columns of the returns above, so a changed width must change in both texts.
inline constexpr auto fmt_long_costs = console::format_text<
    "(2X,' Less:',/,4X,'Cash costs',T40,'$',F9.2 /,4X,'Hired labor',T41,F9.2,/,4X,"
    "'Cost of fallow and ''setaside''',T41,F9.2, /,4X,'Interest of Operating Capital',T41,F9.2 / "
    "T41,'---------',/,4X,'Total cash costs',T50,'$',F10.2 //,4X,'Added machinery costs',T51,"
    "F10.2 /,4X,'Return to operator labor and management',T51,F10.2 /,T51,'----------'/,3X,"
    "'Total costs other than rent',T62,F10.2,/,T63,'---------',/,' Total maximum cash rent bid',"
    "T61,'$',F10.2 //,' Maximum cash rent bid/acre ',T61,'$',F10.2)">;

}  // namespace acrewise::dialogue
