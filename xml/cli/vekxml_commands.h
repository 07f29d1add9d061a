#pragma once
// The subcommands of vekxml. Each one takes its arguments (without the
// program and subcommand names) and answers the exit status: 0 success,
// 1 a file is not well-formed, 2 a usage error or a file that cannot be read.

#include <ostream>
#include <string>
#include <vector>

// Runs "vekxml ARGS...": the first argument names the subcommand.
int RunVekXml(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// For a process that ends right after the command: wf and valid leave the
// last file's tree to the exit instead of freeing it.
void VekXmlLetExitFreeLastTree();

// vekxml wf FILE...: every error record as FILE:LINE:COLUMN: SEVERITY CODE: MESSAGE.
int VekXmlWellFormed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// vekxml valid FILE...: each file read, checked against its internal subset
// and rebuilt with namespaces; records printed as by wf, 1 when one is invalid.
int VekXmlValid(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// vekxml cat [--encoding NAME] [--bom] [--namespaces] FILE: the file written
// back through the serializer.
int VekXmlCat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
