#pragma once
// The terms of a lease and of the landowner's side, as plain data, and the rent per
// acre each gives from the figures of a rent-bid computation: a fixed rent, a flexible
// lease (base plus bonus, or a share of revenue), a share of gross revenue, the cash
// equivalent of a crop share, and the owner's cost-based floor. Also the one check of
// the terms and the readers of the option texts that carry them. Every figure is
// double precision over the computation's figures, which it leaves as they are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/rent_bid.hpp"

namespace acrewise::whatif {

// A flexible lease as written: the keys of either form, as given. term_problems says
// whether they make one form; the rents below REQUIRE that they do.
//   base plus bonus: rent = clamp(base + bonus/100 x max(0, R - trigger), min, max)
//   share:           rent = clamp(share/100 x R, min, max)
// clamp(x, a, b) = min(max(x, a), b); an absent bound does not bind.
struct FlexibleLease {
  std::optional<double> base;     // dollars per acre
  std::optional<double> trigger;  // revenue per acre
  std::optional<double> bonus;    // percent of the revenue above the trigger
  std::optional<double> share;    // percent of the revenue
  std::optional<double> min;
  std::optional<double> max;
  // R counts the payments (gross returns) rather than the crop sales alone.
  bool include_payments = false;
  // The bonus worked crop by crop (base plus bonus form): each crop's revenue per acre
  // of that crop against its own trigger (CropTerms::flexible_trigger, else `trigger`),
  //   rent = clamp(base + sum over crops of (crop acres / tract acres) x bonus/100
  //                       x max(0, R_crop - trigger_crop), min, max).
  bool per_crop = false;
};

enum class FlexibleForm { BasePlusBonus, Share };

// The term that set a flexible rent: for base plus bonus, Base (revenue at or below
// the trigger) or Bonus; for the share form, Share; Min or Max when that bound moved
// the rent (a rent exactly on a bound is the form's own).
enum class FlexibleBinds { Base, Bonus, Share, Min, Max };

// A crop-share lease: the owner receives owner_share percent of the gross returns
// (crop sales and payments) and pays owner_cost_share percent of the crops' cash
// costs (RentBidResult::cash_costs, the cash costs per acre entered for the crops,
// without hired labor, fallow or interest, which the operator carries).
// With cost shares, the owner pays each named input's own percent of it, and
// owner_cost_share of the rest (a crop's inputs not named, a crop's cash costs given
// as one figure).
struct CostShare {
  std::string input;  // a name among the crops' inputs ("fertilizer")
  double percent = 0;

  bool operator==(const CostShare&) const = default;
};

struct CropShareLease {
  double owner_share = 0;                  // percent
  std::optional<double> owner_cost_share;  // percent; owner_share when absent
  double risk_discount = 0;                // percent taken off for the owner's risk
  std::vector<CostShare> cost_shares{};    // in the order given

  // The owner's percent of the input named `input`.
  double owner_percent(std::string_view input) const;
};

// One named input of a crop's cash costs, in dollars per acre of the crop.
struct CropInput {
  std::string name;
  double cost = 0;

  bool operator==(const CropInput&) const = default;
};

// The plans of crop insurance: revenue protection, the same with the harvest price
// excluded from the guarantee, and yield protection.
enum class InsurancePlan : std::uint8_t {
  RevenueProtection,
  HarvestPriceExclusion,
  YieldProtection
};

// "RP", "RP-HPE", "YP": as tract files, the options and every output spell them.
std::string_view insurance_plan_name(InsurancePlan plan);
// The plan of that name, exactly as spelled; none for any other text.
std::optional<InsurancePlan> insurance_plan_named(std::string_view name);

// A crop's insurance, as the policy sets it before the season (see insurance.hpp).
struct InsuranceTerms {
  InsurancePlan plan = InsurancePlan::RevenueProtection;
  double coverage = 0;                    // percent: 50 to 85 in steps of 5
  std::optional<double> aph_yield;        // units an acre; the crop's yield when absent
  std::optional<double> projected_price;  // dollars a unit; the crop's price when absent
  double premium = 0;                     // dollars an acre, paid by the tenant
};

// What the lease says of one crop, beside the plan's crop at the same place: its own
// share of gross, its own trigger, and its cash costs input by input (their sum is the
// crop's cash costs); its own spreads for the risk's draws, over RiskTerms' (percent,
// within the same bounds); and its crop insurance.
struct CropTerms {
  std::string name{};                        // the crop's name, as the terms word it
  std::optional<double> share_of_gross{};    // percent of the crop's revenue
  std::optional<double> flexible_trigger{};  // dollars per acre of the crop
  std::vector<CropInput> inputs{};           // none where the cash costs are one figure
  std::optional<double> price_sd{};          // percent
  std::optional<double> yield_sd{};
  std::optional<InsuranceTerms> insurance{};
};

// How the draws of the risk measure are made (see risk.hpp).
struct RiskTerms {
  double price_sd = 0;     // percent, of every crop without its own
  double yield_sd = 0;     // percent, the same
  double correlation = 0;  // of a crop's price and yield normals
  std::uint64_t draws = 10000;
  std::uint64_t seed = 1;
  // Between the crops: of their price normals, and of their yields' normals.
  double price_correlation = 1;
  double yield_correlation = 1;
};

// What the parties agree on beside the figures, for the lease summary they sign: the
// lease chosen (a LeaseKind's key: "fixed", "flexible", "share_of_gross", "crop_share"),
// its term, when the rent is paid, and for a flexible lease how it is settled. Texts
// are as written, each a name as tract files take one (at most 200 bytes here).
struct LeaseAgreement {
  std::optional<std::string> agreed;
  std::optional<std::int64_t> start_year;
  std::optional<std::int64_t> years;
  std::vector<std::string> payment_dates;
  std::optional<std::string> settlement_date;
  std::optional<std::string> price_source;
  std::optional<std::string> yield_source;

  bool empty() const {
    return !agreed && !start_year && !years && payment_dates.empty() && !settlement_date &&
           !price_source && !yield_source;
  }
};

// --insurance: the terms for every crop, or for the crops whose names begin with `crop`
// (as a --crop word chooses them).
struct InsuranceOption {
  InsuranceTerms terms;
  std::optional<std::string> crop;
};

// A crop's own spreads given with its word (the page's field of them), for the crops
// whose names begin with `crop`.
struct CropSpreadOption {
  std::string crop;
  std::optional<double> price_sd;
  std::optional<double> yield_sd;
};

// Everything a tract's lease and landowner say. Dollars are per acre of the tract.
struct LeaseTerms {
  std::optional<double> asking_rent;  // the fixed cash rent asked
  std::optional<FlexibleLease> flexible;
  std::optional<CropShareLease> crop_share;
  // The landowner: floor = land_value x return_rate/100 + property_tax + other_costs,
  // given with land_value and return_rate; property_tax and other_costs count as 0
  // when absent.
  std::optional<double> land_value;
  std::optional<double> return_rate;  // percent a year
  std::optional<double> property_tax;
  std::optional<double> other_costs;
  // Percent of R; with a crop's own share of gross, that crop's revenue takes its own
  // and the others this one: rent = sum over crops of share/100 x crop revenue / acres.
  std::optional<double> share_of_gross;
  std::optional<RiskTerms> risk;
  // Each crop's own terms, one per crop of the plan, in its order; none where the terms
  // come without crops (an answer file, the options).
  std::vector<CropTerms> crops;
  LeaseAgreement agreement;

  // Whether some crop has a share of gross of its own.
  bool any_crop_share_of_gross() const;
};

// Each lease and landowner term one by one, as a tract file spells it, for the outputs
// that list every term given: its table ("lease", "lease.flexible", "lease.crop_share",
// "landowner"), its key there, its CSV column, and its value where given (a flag as 0
// or 1).
struct TermField {
  std::string_view table;
  std::string_view key;
  std::string_view column;
  bool flag;  // true or false rather than a number
  std::optional<double> (*value)(const LeaseTerms& terms);
};
extern const std::array<TermField, 16> term_fields;

// Whether `terms` hold anything beyond the asking rent and the risk's draws: a lease
// form or a landowner term, which asks for both sides of the rent.
bool has_negotiation_terms(const LeaseTerms& terms);

// The terms of `file` with every term that `over` gives put in their place: a flexible
// lease, a crop share, the crops' own terms and the agreement each as a whole, the
// others one by one.
LeaseTerms overridden(LeaseTerms file, const LeaseTerms& over);

// Bounds of the terms: percentages (bonus, share, owner shares, discount, return rate,
// share of gross) from 0 to 100; dollar amounts from 0 to max_amount; price_sd and
// yield_sd, a crop's too, from 0 to 200; the correlations from -1 to 1; draws from 1 to
// max_draws; a lease's first year from 1900 to 2200, its years from 1 to 99; an
// insurance's coverage one of 50, 55, ..., 85, its APH yield, projected price and
// premium from 0 to max_amount.
inline constexpr double max_amount = 1'000'000;
inline constexpr double max_sd = 200;
inline constexpr std::uint64_t max_draws = 10'000'000;

// One thing wrong with the terms: the key as a tract file spells it ("lease.flexible.min",
// "landowner.return_rate", "risk.draws"; a table such as "lease.flexible" for a fault
// of the whole; a crop's by its number from 1, "crops.2.price_sd") and the reason,
// which does not name where the terms came from, so that a command line, a tract file
// and the page can each say where.
struct TermProblem {
  std::string key;
  std::string message;

  bool operator==(const TermProblem&) const = default;
};

// Every fault of the terms, in the order of the fields above; none when they can be
// used: both flexible forms given, neither, or a form's key missing; min above max;
// a value outside its bounds or not finite; a landowner term without land_value; risk
// correlations that no draws of `crop_count` crops have (crop_correlation_problems).
// A crop count of 0 is not known yet: the correlations are checked as for two crops,
// which any terms valid for more crops are valid for too.
std::vector<TermProblem> term_problems(const LeaseTerms& terms, std::size_t crop_count = 0);

// The correlations between crops that draws exist for, n the crops (0: as for two):
// the price normals equicorrelated with p = price_correlation, which needs p at least
// -1/(n - 1); each crop's yield normal rho x its price normal + sqrt(1 - rho^2) x an own
// part, rho the correlation, the own parts equicorrelated with
// e = (yield_correlation - rho^2 p) / (1 - rho^2), which needs e from -1/(n - 1) (or -1
// for two crops) to 1: yield_correlation from rho^2 p + low (1 - rho^2) to
// rho^2 p + 1 - rho^2 (p itself when rho^2 is 1). Within 1e-12, for the rounding of
// terms written at a bound. None for one crop, whose draws need neither. REQUIRES: each
// of the three within -1 to 1.
std::vector<TermProblem> crop_correlation_problems(const RiskTerms& risk, std::size_t crop_count);

// Whether any crop of the terms is insured.
bool has_insurance(const LeaseTerms& terms);

// The form of a flexible lease. REQUIRES: term_problems found nothing in it.
FlexibleForm flexible_form(const FlexibleLease& lease);

// R, the revenue per acre: the crop sales return, or with `include_payments` the gross
// returns (every payment in them), over the tract's acres; 0 on a tract of 0 acres, as
// the bid per acre is.
double revenue_per_acre(const dialogue::RentBidResult& result, float acres, bool include_payments);

// One crop's revenue on the same basis: its sales, or with `include_payments` its sales
// and payments, in dollars (not per acre).
double crop_revenue(const dialogue::FarmPlan& plan, std::size_t crop, bool include_payments);

struct FlexibleRent {
  double rent = 0;
  FlexibleBinds binds = FlexibleBinds::Base;
};

// REQUIRES: term_problems found nothing in `lease`; not per_crop.
FlexibleRent flexible_rent(const FlexibleLease& lease, double revenue_per_acre);

// The per-crop bonus (FlexibleLease::per_crop) at the plan: Bonus binds where some
// crop's revenue per acre is above its trigger. REQUIRES: term_problems found nothing in
// `terms`, whose flexible lease is per_crop.
FlexibleRent per_crop_flexible_rent(const LeaseTerms& terms, const dialogue::FarmPlan& plan);

// The owner's part of the crops' cash costs, in dollars: owner_cost_share/100 x cash
// costs, or with cost shares each input at its own percent and the rest at
// owner_cost_share. REQUIRES: `crops` is empty or one per crop of the plan.
double owner_cash_costs(const CropShareLease& lease, const std::vector<CropTerms>& crops,
                        const dialogue::FarmPlan& plan, const dialogue::RentBidResult& result);

// (owner_share/100 x gross returns - the owner's cash costs) x (1 - risk_discount/100)
// over the acres; 0 on a tract of 0 acres. Where the gross returns hold crop insurance,
// the owner takes owner_share of its indemnities and pays owner_cost_share of its
// premiums: (owner_share - owner_cost_share)/100 x the premiums is added to the owner's
// net.
double crop_share_rent(const CropShareLease& lease, const std::vector<CropTerms>& crops,
                       const dialogue::FarmPlan& plan, const dialogue::RentBidResult& result);

// The owner's floor, when land_value and return_rate are given.
std::optional<double> owner_floor(const LeaseTerms& terms);

// What a rent's revenue is: the crop sales alone, or the crop sales with every payment
// (the gross returns).
enum class RevenueBasis : std::uint8_t { CropSales, CropSalesWithPayments };

// "crop_sales", "crop_sales_with_payments": as JSON and CSV spell it.
std::string_view revenue_basis_key(RevenueBasis basis);
// "crop sales", "crop sales with payments": as the texts write it.
std::string_view revenue_basis_words(RevenueBasis basis);

// The basis of R, of which the flexible and share-of-gross rents are taken: the crop
// sales, or with the flexible lease's include_payments the crop sales with payments.
RevenueBasis revenue_basis(const LeaseTerms& terms);

// Every rent the terms give at one computation's figures. R is one figure: the
// share-of-gross rent is taken of the same R as the flexible lease, so the flexible
// lease's include_payments counts the payments in both.
struct Rents {
  double revenue_per_acre = 0;
  std::optional<double> fixed;
  std::optional<FlexibleRent> flexible;
  std::optional<double> share_of_gross;
  std::optional<double> crop_share;
};

// The rents at `plan` and its computation `result`, per acre of the plan's acres.
// REQUIRES: term_problems found nothing in `terms`. Allocates nothing.
Rents rents_of(const LeaseTerms& terms, const dialogue::FarmPlan& plan,
               const dialogue::RentBidResult& result);

// "base", "bonus", "share", "min", "max".
std::string_view flexible_binds_name(FlexibleBinds binds);

// Readers of the option texts. Each gives the terms read, or false with `error` naming
// the problem (the key and what is wrong with it) for text that is not well formed or
// terms that term_problems refuses; the option's name is the caller's to add. Numbers
// are read exactly and without regard to the locale (parse_decimal). Blanks around
// items are ignored.
//   base=250,trigger=900,bonus=30[,min=..][,max=..][,payments]
//   share=32[,min=..][,max=..][,payments]          (payments: include_payments)
bool parse_flexible(std::string_view text, FlexibleLease& lease, std::string& error);
//   OWNER[,COST[,DISCOUNT]]                         (percentages)
bool parse_crop_share(std::string_view text, CropShareLease& lease, std::string& error);
// One landowner term given alone (--land-value and the like): a decimal within the
// term's bounds, whatever the other terms are.
enum class LandownerTerm { LandValue, ReturnRate, PropertyTax, OtherCosts, ShareOfGross };
bool parse_landowner_term(LandownerTerm term, std::string_view text, double& value,
                          std::string& error);
//   price_sd=20,yield_sd=12[,correlation=-0.3][,price_correlation=0.8]
//     [,yield_correlation=0.5][,draws=10000][,seed=1]
// draws and seed are whole numbers in decimal digits; the seed any unsigned 64-bit one.
// The correlations between crops are checked as for two crops (term_problems).
bool parse_risk(std::string_view text, RiskTerms& risk, std::string& error);
//   plan=RP,coverage=80[,premium=P][,aph_yield=Y][,projected_price=PP][,crop=NAME]
// plan is RP, RP-HPE or YP, as written; crop a word as --crop takes one.
bool parse_insurance(std::string_view text, InsuranceOption& insurance, std::string& error);
//   crop=NAME,price_sd=25[,yield_sd=12]              (one of the spreads at least)
bool parse_crop_spread(std::string_view text, CropSpreadOption& spread, std::string& error);

}  // namespace acrewise::whatif
