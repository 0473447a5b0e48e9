/*
 * Holds the wording of the dialogue as compile-time constants, each one a Fortran-style format
 * passed to console::format_text as a template argument. Quoted literals carry the text, a slash
 * ends a screen line, nX skips columns, and F9.2 or A8 marks the place of a value supplied when
 * the text is written. Most texts take no values; the ones with F or A items need theirs in the
 * order the items stand. Question texts are mostly paired with a help text whose name ends in
 * _help. Question numbers, limits and default figures are plain characters inside the literals, so
 * they do not follow a value changed elsewhere.
 */
#pragma once
// The screen texts of the dialogue's questions, notices and menus, each exactly as the
// user sees it and checked at build time; the summary listing and the analysis report
// keep theirs beside them. Written by the states of question_flow.cpp.

#include "console/format_text.hpp"

namespace acrewise::dialogue {

// The start of a run: the title, the description offer and the description, whose
// pause comes after its first two texts.
inline constexpr auto fmt_title = console::format_text<
    "(' ACREWISE - Estimates maximum cash rent that you can',    ' afford to pay')">;
// By Fortran's carriage-control convention the 0 after the opening quote asks for a blank line
// first and is not a digit to display. A text that opens with a blank or 1X uses that column for
// ordinary single spacing, so the first character of a screen line must not be a letter of the
// message.
inline constexpr auto fmt_offer =
    console::format_text<"('0Do you want a description of the ACREWISE program?')">;
// The adjacent C++ strings are joined into one format before it is parsed, so screen lines break
// at the slashes and not where the source lines end. The literal after a slash starts with a blank
// to fill the carriage-control column.
inline constexpr auto fmt_description_value = console::format_text<
    "('0     Renting land is a means of expanding the farm business.  What you can'/"
    "' afford to pay for rent depends on the long-run value of production from the'/"
    "' land relative to the costs of production and the renters desired rate of'/"
    "' return on his own capital, management and labor.'/"
    "'0     YIELD per acre and PRICE per unit determine the value of production.'/"
    "' Both YIELDS and PRICES vary between crops and over time, hence what you can'/"
    "' afford to pay for land rent will vary also.  As the costs of production'/"
    "' increase, relative to product value, what you can afford to pay for rent'/' declines.')">;
// Two commas with nothing between them follow the first sentence, so the format parser has to
// accept an empty item here. That sentence and the next literal share one screen line, and the
// slash before the closing parenthesis leaves an empty line after the paragraph.
inline constexpr auto fmt_description_rent = console::format_text<
    "('0     Land rental rates are somewhat slow to adjust.',      ,"
    "'  Rental contracts that are'/"
    "' not renegotiated annually are based on longer term anticipated costs, yields'/"
    "' and prices.  In any particular year, they may appear high or low.  There is'/"
    "' no exact method or formula we can use to determine what rental rates should'/"
    "' be.  Rental rates reflect the producers expectations of making a profit, and'/"
    "' can be influenced by many factors not related to agricultural production.'/"
    "' However, as a guide to planning, it is important for the producer to know what'/"
    "' he can afford to pay and how this changes.  This program is designed to help'/"
    "' the producer more accurately decide what he can afford to pay for cash rent.'/)">;
// The three rates are fixed text and no value is passed in. If the rates used in the calculation
// change, this wording has to be edited with them.
inline constexpr auto fmt_description_rates = console::format_text<
    "('0     The rates per bushel used to calculate paid ',       'diversion are fixed.',/,"
    "' The values used are:', /,              "
    "'       Corn - $2.00        Barley - $1.60        Oats - $0.80')">;
inline constexpr auto fmt_credits = console::format_text<
    "('0Program written by the Farm Management Specialist,',/,"
    "' Department of Agricultural Economics, State Extension Service.')">;
// The closing slash adds an empty line, which sets the contact details apart from whatever is
// written next.
inline constexpr auto fmt_contact = console::format_text<
    "(' For more information contact:',/,' ------------------------------',/,"
    "' Farm Management Specialist, State Extension Service, telephone 555-0100',/)">;

// The restart point.
inline constexpr auto fmt_banner = console::format_text<
    "('0ACREWISE 1987 - This program is designed to assist ',     'farmers determine', /, "
    "' what they can afford to pay for cash ', 'rent.  Answers generated from this', /, "
    "' program are based ',   'on 1987 government program payments and the farmer''s', /,       "
    "' estimate of yields, commodity prices and variable production ', 'costs.', /,"
    "' Developed by the Department of Agricultural Economics, State Extension Service.',/,"
    "' Programmed by the Farm Management Software Unit.')">;

// Questions 1 and 2, and the acreage notice that follows them in change mode.
inline constexpr auto fmt_q1 =
    console::format_text<"('0Enter total cropland ACRES to be rented.')">;
inline constexpr auto fmt_q1_help = console::format_text<
    "('0Enter the total NUMBER of acres to be rented including',    ' acres to be',/,"
    "' summerfallowed and acres to be enrolled ',     'in the farm program.' )">;
// A doubled apostrophe inside a literal prints as one, so ''setaside'' appears as 'setaside'. A
// single one would end the literal early and break the format.
inline constexpr auto fmt_q2 = console::format_text<
    "('0Enter the NUMBER of acres of summerfallow in the ',         'rotation each year.', /, "
    "' Include acres to be ''setaside''',    ' for the 1987 farm program.' )">;
inline constexpr auto fmt_q2_help = console::format_text<
    "('0Enter summerfallow and ''setaside'' ACREAGE (include ',   'both ', /, "
    "' Acreage Conservation Reserve (ACR) and ',           "
    "'Diversion acres) on the rented tract.')">;
// Takes two values in this order: the acreage of crops plus summerfallow, then the total cropland.
// F9.2 right-justifies in nine columns, so 320 prints as three blanks and 320.00; that padding is
// the gap after "of", as the literal has none. The 10X equals 1X plus the nine characters of
// "Notice:  ", which puts the second line directly under "Your".
inline constexpr auto fmt_acreage_notice = console::format_text<
    "(1X,'Notice:  Your entered ACREAGE of',F9.2,' for crops',   ' and summerfallow',/,10X,"
    "'is greater than your total',           ' cropland ACREAGE of',F9.2,'.' )">;

// Question 3, the crop list, and what closing it may show.
inline constexpr auto fmt_q3 = console::format_text<
    "(/1X,'For each crop to be grown on the rented tract ENTER:'/10X,'(1)  ACRES of crop' / 10X,"
    "'(2)  YIELD per acre' / 10X,'(3)  market PRICE (same units as yield)' / 10X,"
    "'(4)  cash COSTS per acre' / 10X,'(5)  crop NAME',/ 5X,"
    "'(Enter STOP when all crops have been entered)')">;
// The sample lines follow the order of items (1) to (5) in the question: 120 acres, a yield of 38,
// a price of 2.50, costs of 58.00, then the name. The 19X and the leading blanks place 40 in
// columns 26 and 27, right-aligned under 120 in columns 25 to 27.
inline constexpr auto fmt_q3_help = console::format_text<
    "(/1X,'For each crop to be grown on the rented acreage,',    "
    "' enter the above information.' / '   Cash costs should include:',"
    "'  seed, fertilizer, herbicides, insecticide, fuel'/'   and lube',"
    "', machinery repairs, custom hire, crop insurance, cash drying',  ' costs,'/"
    "'   and interest on above costs.  Typical cash costs',  ' for sunflowers and wheat'/"
    "'   in Harrowfields range from $50',  ' to $60 per acre.'/"
    "'        Example input:  120 38 2.50 58.00',  ' WHEAT' / 19X,"
    "'      40 60 1.50 54.50 BARLEY')">;
// The 20 is literal text and has to match the size of the crop table that triggers this message.
inline constexpr auto fmt_crop_table_full =
    console::format_text<"(' Only 20 crops can be entered.  Enter STOP to end the crop list.')">;
inline constexpr auto fmt_no_crops =
    console::format_text<"('0Notice:  You have not entered any crops.' )">;
// Takes the same two values in the same order as fmt_acreage_notice, but ends in a question, so
// the caller has to read an answer after writing it.
inline constexpr auto fmt_acreage_confirmation = console::format_text<
    "(1X,'Your entered ACREAGE of',F9.2,' for crops and summerfallow is greater than' / "
    "'   your total cropland ACREAGE of',F9.2,' .  Is this correct?')">;

// Question 4: the wheat and feed grain questions (these name the crop at hand), and the
// notice after them in change mode.
inline constexpr auto fmt_wheat = console::format_text<
    "('0If the land is in the 1987 Wheat Program,',              ' enter your ASCS wheat YIELD/ACRE.' )">;
// An entry of 0 is the agreed way to say the land is outside the wheat program; it is not a yield
// of zero.
inline constexpr auto fmt_wheat_help = console::format_text<
    "('0Enter your ASCS yield/acre for wheat.  If the ',         ' land is not in the',/,"
    "' 1987 Wheat Program, enter a 0.' )">;
// A8 takes the crop name in eight columns; under Fortran rules a longer name is cut to its first
// eight characters. The reply is two numbers, yield first and paid diversion acres second.
inline constexpr auto fmt_feed_grain = console::format_text<
    "('0If the land is in the 1987 Feed Grain Program ',         'for ',A8, ', enter',/,"
    "                                           "
    "'    (1) your ASCS YIELD/ACRE (enter 0 if not in the farm',       ' program)',/,"
    "                                                    "
    "'    (2) number of PAID DIVERSION ACRES (enter 0 if not in',      ' Diversion option)' )">;
// The name has six columns here against eight in the question, just enough for BARLEY. The samples
// show the two separate meanings of 0: "60 0" is in the program with a yield of 60 but no paid
// diversion, while "0 0" is not in the program at all.
inline constexpr auto fmt_feed_grain_help = console::format_text<
    "('0Enter your ASCS yield/acre and number of paid',          ' diversion acres for ', A6, /, "
    "' If the land is in the ',        '1987 feed grain program but not in the paid diversion',/,"
    "        ' option, enter the ASCS yield/acre and a 0. (example: ',         ' 60 0).', /, "
    "' If the land is not in the 1987 Feed Grain',       ' Program, enter two 0''s.',/, "
    "' (example: 0 0 )' )">;
// Refers to questions 2 and 3 by number, so renumbering the questions means editing this text too.
inline constexpr auto fmt_diversion_notice = console::format_text<
    "('0Notice: If you have changed the number of paid',          ' diversion acres,', /, "
    "' you may have to change the number',     ' of summerfallow/setaside acres (question 2)', /,"
    "                ' and change the number of planted acres (question 3).' )">;

// Question 5: the yes/no question (it has no help text), the machinery amount, the hired
// labor.
inline constexpr auto fmt_q5 = console::format_text<
    "('0Will renting the land in question require you to purchase additional machinery',/,"
    "' and/or hire additional labor?')">;
inline constexpr auto fmt_q5_machinery = console::format_text<
    "('0Enter the estimated total dollar AMOUNT of additional ', 'machinery',/,' to be purchased.')">;
inline constexpr auto fmt_q5_machinery_help = console::format_text<
    "('0Enter only additional MACHINERY needed to operate the',  ' rented tract.  Do not',/,"
    "' enter machinery you intend to',      ' replace in any event.')">;
// Asks for two numbers in one reply, hours first and cost per hour second.
inline constexpr auto fmt_q5_labor = console::format_text<
    "('0Estimate:   (1)  NUMBER of hours of additional hired',   ' labor needed.',/,"
    "                                               '             (2)  COST per hour.')">;
inline constexpr auto fmt_q5_labor_help = console::format_text<
    "('0Enter only additional HIRED LABOR needed for the',       ' tract under consideration.')">;

// Question 6.
inline constexpr auto fmt_q6 =
    console::format_text<"('0Enter your INTEREST RATE on borrowed operating capital.')">;
// The rate is entered as a percent figure, so ten and a half percent is 10.5 and not 0.105.
inline constexpr auto fmt_q6_help = console::format_text<
    "('0This is the going INTEREST RATE your credit ',           'agency is charging',/,"
    "' for borrowed operating capital.',        '  Enter as a percent (i.e. 10.5 % as 10.5).')">;

// The command menu.
inline constexpr auto fmt_command_menu =
    console::format_text<"(/1X,'Do you want to LIST, CHANGE, RUN, RESTART, or STOP?')">;
// The five words listed here repeat those in fmt_command_menu, so a command added or renamed has
// to be changed in both texts.
inline constexpr auto fmt_command_help = console::format_text<
    "(/1X,'LIST    - Lists your inputs and the assumptions used',  ' in the program',/,"
    "' CHANGE  - Allows you to change your',       ' inputs and program assumptions',/,"
    "' RUN     - Proceeds with',   ' calculations and prints results',/,"
    "' RESTART - Starts a new',   ' ACREWISE program',/,' STOP    - Exits the program')">;

// The change menu, whose help is two texts, and questions 7 to 11. The help of
// questions 10 and 11 shows the defaults, whatever the current values.
inline constexpr auto fmt_change_menu =
    console::format_text<"('0Enter question NUMBER you wish to change (or STOP).')">;
// Lists questions 1 to 7 and must be followed by fmt_change_help_2 for the rest. The skips line up
// continuation lines: 4X plus the 31 characters up to "a)" make 35, so 35X puts "d)" right below
// it, and 8X puts "each year." under the text of item 2.
inline constexpr auto fmt_change_help_1 = console::format_text<
    "(/1X,'You may change any QUESTION from 1 to',                  1X,"
    "'11.  The questions are:'/,                                  4X,"
    "'1.  Total number of acres to be rented.'/,                    4X,"
    "'2.  The number of acres of summerfallow and ''setaside''',        ' in the rotation',/, 8X,"
    " 'each year.'/,                      4X,"
    "'3.  For each crop grown enter: a) acres, b) yield, c)',           ' market price,'/,35X,"
    "'d) costs, and e) crop name.'/,         4X,"
    "'4.  Farm program inputs: ASCS yield and paid diversion',          ' acres.',/,"
    "                                                  4X,"
    "'5.  Will you need additional machinery or labor?'/,           4X,"
    "'6.  Interest rate on borrowed capital.',/,                    4X,"
    "'7.  Hourly rate for operator''s labor and management.' )">;
// Opens without a slash or 0, so item 8 follows item 7 with no gap. Items 10 and 11 use 3X instead
// of 4X because their numbers have two digits, which keeps the periods in one column.
inline constexpr auto fmt_change_help_2 = console::format_text<
    "(4X,'8.  Summerfallow and ''setaside'' cost figure.',/,      4X,"
    "'9.  Fixed annual machinery costs.',/,                         3X,"
    "'10.  Crop number and value for hours of labor per acre.',/,   3X,"
    "'11.  Crop number and deficiency payment rate.')">;
inline constexpr auto fmt_q7 = console::format_text<
    "('0Enter the hourly RATE for the labor and management you', ' as operator',/,"
    "' contribute to the rented operation.')">;
// The $15 minimum is stated as fixed text, so it has to be kept in step with the limit the program
// applies.
inline constexpr auto fmt_q7_help = console::format_text<
    "('0This rate will be used to calculate a return to',        ' operator''s labor and',/,"
    "' management.  A minimum of $15 is',   ' used to produce a reasonable family',/,"
    "' living return.' )">;
inline constexpr auto fmt_q8 =
    console::format_text<"(' Enter new summerfallow and ''setaside'' COST figure.')">;
// Three apostrophes in a row are the opening quote of the literal followed by a doubled pair,
// which prints one apostrophe before setaside.
inline constexpr auto fmt_q8_help = console::format_text<
    "(' Enter your cash COSTS for summerfallow and ',              '''setaside'' tillage.')">;
inline constexpr auto fmt_q9 = console::format_text<
    "(' Enter, as a PERCENTAGE of purchase price, your fixed annual machinery costs.')">;
// The reply is a percentage of the purchase price: 14 on a machine costing 10,000 stands for 1,400
// a year.
inline constexpr auto fmt_q9_help = console::format_text<
    "(' Enter, as a PERCENTAGE of the purchase price, your fixed costs of new purchased machinery,' / "
    "' i.e. depreciation, storage,interest on investment, insurance, etc.')">;
inline constexpr auto fmt_q10 = console::format_text<"('0Enter crop NUMBER and new VALUE:')">;
// The rows hold two halves side by side, crops 1 to 4 on the left and 5 to 9 on the right, so the
// first row pairs Wheat at 1.83 with Sunflower at 2.41. Columns are kept by blanks inside the
// literals, so a longer name or figure needs as many blanks removed.
inline constexpr auto fmt_q10_help = console::format_text<
    "('0Default Values:',/,                                      "
    "' Crop No.   Crop      Hours of Labor       Crop No.',            "
    "'     Crop     Hours of Labor',/,                                 "
    "'    1      Wheat           1.83               5       ',         'Sunflower       2.41',/,"
    "                                         "
    "'    2      Barley          2.07               6       ',         'Soybeans        2.13',/,"
    "                                         "
    "'    3      Oats            2.00               7       ',         'Corn            2.68',/,"
    "                                         "
    "'    4      Flax            1.46               8       ',         'Other Crops     2.00',/,"
    "                                         "
    "'                                              9       ',         'Fallow          0.90')">;
inline constexpr auto fmt_q11 =
    console::format_text<"('0Enter crop NUMBER and new DEFICIENCY PAYMENT RATE:')">;
// Crop numbers here run from 1 to 4 and are not those of question 10: Corn is 4 in this table and
// 7 in that one, where 4 is Flax. Code that reads the two replies cannot share one crop numbering.
inline constexpr auto fmt_q11_help = console::format_text<
    "('0Default Values:',/,                                      "
    "' Crop No.   Crop      Payment Rate         Crop No.',            "
    "'     Crop     Payment Rate',/,                                   "
    "'    1      Wheat          $2.10               3       ',         'Oats           $ .66',/,"
    "                                         "
    "'    2      Barley         $1.11               4       ',         'Corn           $1.21' )">;

}  // namespace acrewise::dialogue
