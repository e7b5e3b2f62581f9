#pragma once

#include <span>
#include <string>

#include "launch/app_options.h"

namespace tl {

// The app's command line: its options, their checks and the help text.
class CommandLine {
 public:
  enum class Outcome { Run, Help, Version, Error };
  struct Result {
    Outcome outcome = Outcome::Run;
    AppOptions options;      // what to run, when the outcome is Run
    std::string error;       // what is wrong, when it is Error
    bool showUsage = false;  // the help text goes with the error
  };

  // The arguments after the program's name. --help and --version end the reading where they
  // stand; the first wrong argument is the error.
  static Result Parse(std::span<const char* const> args);
  // Prints a result that does not run (help and version on stdout, errors on stderr) and
  // returns the app's exit status for it: 0, or 2 for an error.
  static int Report(const Result& result);
  static const char* Usage();
};

}  // namespace tl
