#pragma once

#include <QString>

namespace parvel {

class Database;

struct RepairOutcome
{
    bool needed = false;   // the probe failed, so the script was run
    int statementsRun = 0; // lines that succeeded
    int statementsFailed = 0;
    int statementsSkipped = 0; // ATTACH/DETACH lines, which would reach other databases
    bool scriptMissing = false;
};

// True when the configuration database fails the probe "SELECT 11".
bool configurationNeedsRepair(const Database& config);
// Runs the repair script (one statement per line, UTF-8 or GBK) line by line; a line that fails
// is skipped and the next one runs. The script may change the configuration database only: a
// line that attaches or detaches another database is not run (and logged as skipped).
RepairOutcome runRepairScript(const Database& config, const QString& scriptPath);
// The probe, and the script only when the probe failed.
RepairOutcome repairConfigurationDatabase(const Database& config, const QString& scriptPath);

} // namespace parvel
