#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// The `prefs` command-line verb, for inspecting and editing the store in <dataDir>/prefs.sqlite:
//   list                                       one "key<TAB>type<TAB>value" line per key, sorted
//   get KEY                                    the value alone; exit 1 when the key is absent
//   set KEY VALUE [--type int|float|string]    default type string; exit 2 when VALUE does not parse
//   delete KEY                                 exit 1 when the key is absent
//   clear                                      removes every key
// `args` are the words after "prefs". Returns the exit status: 0 done, 1 failure, 2 bad arguments.
int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

} // namespace engine
