// SPDX-License-Identifier: MIT
// veltrane-data info: what data files hold, from their records' headers alone.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "batch/command_input.h"
#include "batch/command_output.h"
#include "batch/data_file_info.h"
#include "platform/runtime/runtime_error.h"
#include "tables/run_log_reader.h"
#include "tables/run_log_text.h"

namespace veltrane::app::cli {

namespace {

class InfoCommand final : public Command {
 public:
  explicit InfoCommand(CLI::App& command) : Command(command) {
    command.add_option("FILE.DAT", inputs_, "Data files to read (-: standard input)")->required();
    command.add_flag("--json", json_, "Write one JSON array, an object per file");
    selection_.AddTo(command);
    AddOutputOption(command, output_);
  }

  // Each file told in turn; one that fails is named on standard error and the others are told all
  // the same. When none could be, the text says nothing and the JSON is an empty array, which a
  // script can still read.
  int Run() override {
    if (std::count_if(inputs_.begin(), inputs_.end(), batch::IsStandardStream) > 1)
      return UsageError("standard input can be named only once");
    if (const int refused =
            RunReported([&] { batch::RefuseOutputsOntoInputs(inputs_, {output_}); });
        refused != 0) {
      return refused;
    }
    batch::RecordSelection selection;
    selection_.Take(selection.since, selection.until);
    std::vector<batch::DataFileInfo> infos;
    std::vector<std::string> told;  // the inputs of `infos`
    int status = 0;
    for (const std::string& file : inputs_) {
      status =
          std::max(status, RunReported([&] {
                     infos.push_back(batch::ReadDataFileInfo(file, selection, selection_.strict));
                     told.push_back(file);
                   }));
    }
    if (infos.empty() && !json_) return status;
    const int written = RunReported([&] { Write(infos, told); });
    return written != 0 ? written : status;
  }

 private:
  void Write(const std::vector<batch::DataFileInfo>& infos,
             const std::vector<std::string>& told) const {
    const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput(output_);
    if (json_) {
      out->Write(batch::DataFileInfoJson(infos));
    } else {
      for (std::size_t i = 0; i < infos.size(); ++i)
        out->Write((i > 0 ? "\n" : "") + batch::DataFileInfoText(infos[i]) + RunLogText(told[i]));
    }
    out->Finish();
  }

  // What the run log beside `data_file` holds, when there is one.
  static std::string RunLogText(const std::string& data_file) {
    const std::optional<std::string> path = tables::RunLogBeside(data_file);
    if (!path) return "";
    try {
      return tables::RunLogSummary(tables::ReadRunLog(*path));
    } catch (const runtime::RuntimeError& error) {
      return "run log: " + std::string(error.what()) + "\n";
    }
  }

  std::vector<std::string> inputs_;
  std::string output_;
  bool json_ = false;
  SelectionOptions selection_;
};

const bool kRegistered = RegisterCommandOf<InfoCommand>(
    "info", "Tell what data files hold, from their records' headers alone");

}  // namespace

}  // namespace veltrane::app::cli
