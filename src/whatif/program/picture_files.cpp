/*
 * Puts the chart, the sheet and the lease summary into files along one path. Each writer hands
 * write_picture a lambda that calls its paint function; the painted bytes pass through a FileSink
 * into an OutputFile, which gives the file its final name at commit. The order is open, paint,
 * commit, and a failure at one step skips the later ones.
 */
#include "whatif/program/picture_files.hpp"

#include <optional>

#include "whatif/analysis/name_text.hpp"
#include "whatif/program/output_file.hpp"

namespace acrewise::whatif {
namespace {

class FileSink final : public PictureSink {
 public:
  explicit FileSink(OutputFile& file) : file_(file) {}
  bool write(const void* data, std::size_t size) override { return file_.write(data, size); }

 private:
  OutputFile& file_;
};

// Opens `path`, paints into it and gives it its name; a failed paint leaves nothing.
template <class Paint>
bool write_picture(const std::string& path, std::string& error, Paint paint) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  FileSink sink(out);
  // The path is put before the paint step's message here; open and commit put it into theirs
  // themselves.
  if (const std::optional<std::string> failure = paint(sink)) {
    error = shown_name(path) + ": " + *failure;
    return false;  // `out` is discarded unwritten
  }
  // OutputFile keeps the cause of the first failed write, so this returns false even where the
  // paint step took no notice of it.
  return out.commit(error);  // a write that failed is named here
}

}  // namespace

bool write_chart(const std::string& path, ChartFormat format, ChartSize size,
                 std::span<const TractAnalysis> tracts, bool compare, std::string& error,
                 ChartKind kind, const FarmTotals* farm) {
  return write_picture(path, error, [&](PictureSink& sink) {
    return paint_chart_picture(sink, format, size, tracts, compare, kind, farm);
  });
}

bool write_sheet(const std::string& path, std::span<const TractAnalysis> tracts, Paper paper,
                 std::string_view date, std::string& error, bool compare, const FarmTotals* farm) {
  return write_picture(path, error, [&](PictureSink& sink) {
    return paint_sheet_picture(sink, tracts, paper, date, compare, farm);
  });
}

bool write_lease(const std::string& path, std::span<const TractAnalysis> tracts, Paper paper,
                 std::string_view date, std::string& error) {
  return write_picture(path, error, [&](PictureSink& sink) {
    return paint_lease_picture(sink, tracts, paper, date);
  });
}

}  // namespace acrewise::whatif
