// The factory of the application's commands: one ordered table of command names, each with how its command is
// built. The application has one table; tests make tables of their own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "App/VelaExport.h"
#include "LibCommand/CommandA.h"
#include "LibPlatform/CString.h"

namespace PSET {
class Property;
}

class VelaCommandMgr;

class VELA_EXPORT VelaCommandFactory {
 public:
  // What a row builds from: the manager, the command's name as the table spells it (an alias already turned into
  // its name) and the parameters of the run, which a row may add to.
  class Call {
   public:
    Call(VelaCommandMgr& commandMgr, CString name, std::vector<PSET::Property*> parameters);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    VelaCommandMgr& GetCommandMgr() const { return m_commandMgr; }
    const CString& GetName() const { return m_name; }
    // The run's parameters: the caller's, then those that rows added.
    const std::vector<PSET::Property*>& GetParameters() const { return m_parameters; }
    // Appends a parameter that the call owns, so that it lives until the run ends.
    void AddParameter(std::unique_ptr<PSET::Property> parameter);

   private:
    VelaCommandMgr& m_commandMgr;
    CString m_name;
    std::vector<PSET::Property*> m_parameters;
    std::vector<std::unique_ptr<PSET::Property>> m_added;
  };

  // Builds the command that then runs with the call's parameters; null when the row did its work at once and
  // nothing is left to run.
  using Build = std::function<std::unique_ptr<COMMAND::CommandA>(Call& call)>;
  struct Row {
    CString name;
    Build build;
  };

  explicit VelaCommandFactory(std::vector<Row> rows);

  // The first row whose name equals the name ignoring case; null when none does.
  const Row* Find(const CString& name) const;
  const std::vector<Row>& GetRows() const { return m_rows; }

 private:
  std::vector<Row> m_rows;
};

// The application's factory: a row for every command the program carries out, in the order names are compared.
// A name of the command table without a row is a command that does not exist yet.
VELA_EXPORT const VelaCommandFactory& GetVelaCommandFactory();
