// What the benchmarks that run the program's commands share: a command manager with stand-in frame, document and
// view hosts and scripted input, made the document context's (a command run by name goes through it), and the count
// of a model's live instances.
#pragma once

#include <cstddef>
#include <vector>

#include "App/VelaCommandFactory.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaTestContext.h"
#include "LibCommand/RecordingHosts.h"
#include "LibCommand/ScriptedInput.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace BENCH {

class BenchCommands {
 public:
  explicit BenchCommands(VelaTestContext& context)
      : m_commands(&m_hosts.frame, &m_hosts.document, &m_hosts.view, &GetVelaCommandFactory()) {
    m_commands.SetCommandInput(&m_input);
    context.m_commandMgr = &m_commands;
    context.m_commandHandler = [this](const CString& name, std::vector<PSET::Property*>& params) {
      m_commands.RunCommand(name, params);
    };
  }
  BenchCommands(const BenchCommands&) = delete;
  BenchCommands& operator=(const BenchCommands&) = delete;

  void Run(const wchar_t* name, std::vector<PSET::Property*> params = {}) { m_commands.RunCommand(name, params); }
  // The stand-in document's selection, which the commands act on.
  std::vector<ABSTRUCT::OBJECT*>& Selection() { return m_hosts.document.m_selection; }

 private:
  COMMAND::RecordingHosts m_hosts;
  COMMAND::ScriptedInput m_input;
  VelaCommandMgr m_commands;
};

inline std::size_t LiveCount(STPIF::STPHelper* model) {
  std::size_t live = 0;
  for (const auto& [sdai, instance] : model->GetDataInstMgr()->GetInstances())
    live += instance && !instance->IsDeleted() ? 1 : 0;
  return live;
}

}  // namespace BENCH
