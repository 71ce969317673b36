/*
 * Keeps each argument, the program's name included, both decoded from the local encoding and
 * undecoded.
 */
#include "program_arguments.h"

namespace velunari {

ProgramArguments ReadProgramArguments(int argc, char* argv[]) {
  ProgramArguments arguments;
  for (int i = 0; i < argc; ++i) {
    arguments.text << QString::fromLocal8Bit(argv[i]);
    arguments.bytes.emplace_back(argv[i]);
  }
  return arguments;
}

}  // namespace velunari
