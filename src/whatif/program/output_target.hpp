#pragma once
// Where an output named on the command line is written, and the one rule every
// output (chart, sheet, -o) follows: it is never an input nor another output, by any
// name; a device, a FIFO or any other file that is not a regular one is written in
// place, never replaced; a symbolic link's target is written and the link kept.

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace acrewise::whatif {

// A file as the system knows it, to tell two names of one file apart from two files:
// its device and inode where it exists, else the path it would be created at.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string resolved;

  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.exists == b.exists &&
           (a.exists ? a.device == b.device && a.inode == b.inode : a.resolved == b.resolved);
  }
};

// The identity of the file at `path`, its links followed.
FileIdentity identity_of(const std::string& path);
// The identity of the file open as `descriptor` (standard input for "-").
FileIdentity identity_of_descriptor(int descriptor);

// What writing to `path` does.
struct OutputTarget {
  // Written in place, opened as it is: a device, a FIFO, a socket, a directory (whose
  // open then fails with its cause).
  bool in_place = false;
  // The file replaced or created otherwise: `path` itself, or where its symbolic links
  // lead, so that the link stays a link.
  std::string replaced;
};
OutputTarget output_target(const std::string& path);

// An output as the command line names it ("--chart", "out.png"), and an input ("x.txt",
// "the answer file"; "-" is standard input).
struct NamedOutput {
  std::string_view option;
  std::string_view path;
};
struct NamedInput {
  std::string_view path;
  std::string_view kind;  // "answer file", "tract file"
};

// Why these outputs cannot be written beside each other and these inputs, if they
// cannot: two of them are one file, or one is an input ("--sheet 'plan.pdf' is the
// answer file 'plan.pdf'"); names are shown as shown_name shows them.
std::optional<std::string> output_clash(std::span<const NamedOutput> outputs,
                                        std::span<const NamedInput> inputs);

}  // namespace acrewise::whatif
