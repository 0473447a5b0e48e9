#pragma once
// The leases' one vocabulary. Each kind of lease has a row: its key (as JSON and CSV
// spell it), its label (as the text and the sheet write it), its title on the page,
// its colour on every chart, the rent its terms give and those terms in words; the
// table's order is the order every output lists the leases in. The owner's floor is no
// lease, but the rents chart draws it beside them and keyed outputs name it beside
// theirs: it has a line of the same kind, apart from the leases. Every writer, chart,
// sheet and the page iterate the table, so a new kind of lease is a row here and its
// rent in leases.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "whatif/analysis/colour.hpp"
#include "whatif/analysis/leases.hpp"

namespace acrewise::whatif {

enum class LeaseKind : std::uint8_t { Fixed, Flexible, ShareOfGross, CropShare };
inline constexpr std::size_t lease_kind_count = 4;

// The words and the colour of one line of rents: a lease's, or the owner's floor.
struct RentLine {
  std::string_view key;    // "share_of_gross": JSON's and CSV's, as in "share_of_gross_rent"
  std::string_view label;  // "share of gross": the text's and the sheet's
  std::string_view title;  // "Share of gross": the page's
  Colour colour;           // its line and marks on every chart
  // The line's name in a chart's legend, with the term that sets it: "Share of gross
  // (33%)". REQUIRES: the terms give the line.
  std::string (*legend)(const LeaseTerms& terms);
};

struct Lease {
  LeaseKind kind;
  RentLine line;
  // The rent is one figure whatever the prices and yields (the fixed rent): the risk
  // draws none of it, the charts dash its line as the asking rent's, and the grid's
  // cells do not repeat it.
  bool constant;
  // The rent among one computation's rents; none when the terms do not give the lease.
  std::optional<double> (*rent)(const Rents& rents);
  // What set the rent, for a lease whose rent one of several terms sets ("base",
  // "bonus", "share", "min", "max"); nullptr for a lease of one rule.
  std::optional<std::string_view> (*binds)(const Rents& rents);
  // The terms in words ("share of gross 33% of the crop sales"); none when not given.
  std::optional<std::string> (*terms_text)(const LeaseTerms& terms);
  // What the rent's revenue is, for a rent taken of one; none for one that is not, or
  // when not given.
  std::optional<RevenueBasis> (*revenue_basis)(const LeaseTerms& terms);
};

// Every lease, in the order every output lists them, which is LeaseKind's.
extern const std::array<Lease, lease_kind_count> lease_table;

inline const Lease& lease(LeaseKind kind) {
  return lease_table[static_cast<std::size_t>(kind)];
}

// The owner's floor (owner_floor in leases.hpp), where outputs list it with the leases.
extern const RentLine owner_floor_line;

// The rent of one lease among `rents`, when its terms are given.
inline std::optional<double> rent_of(const Rents& rents, LeaseKind kind) {
  return lease(kind).rent(rents);
}

// The lease whose key is `key` ("crop_share"); none for any other text.
const Lease* lease_by_key(std::string_view key);

// "fixed, flexible, share_of_gross or crop_share": the keys, for a message.
std::string lease_keys_text();

// The lease the parties agree on: the one [lease] agreed names, or by default the
// flexible lease where its terms are given, else the crop share, else the fixed rent;
// none where the terms give none of them. REQUIRES: term_problems found nothing.
std::optional<LeaseKind> agreed_lease(const LeaseTerms& terms);

// A label as a heading or a sentence begins it: "Share of gross".
std::string capitalised(std::string_view label);

}  // namespace acrewise::whatif
