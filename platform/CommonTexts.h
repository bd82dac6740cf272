// The string ids of the words that several parts of the program show alike:
// the answers of the program's own message box, the on and off of a switch,
// the heading of a delete. One id each, so every window and the command line
// say them the same way.
#pragma once

namespace platform {

constexpr unsigned kTextCancel = 62450;
constexpr unsigned kTextYes = 62451;
constexpr unsigned kTextNo = 62452;
// The first button of the question which records to print.
constexpr unsigned kTextPrintButton = 62453;
constexpr unsigned kTextDeleteHeading = 62454;
constexpr unsigned kTextOn = 62455;
constexpr unsigned kTextOff = 62402;

} // namespace platform
