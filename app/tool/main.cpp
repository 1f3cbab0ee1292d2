// Entry point of `mahjong-tool`, the developer's companion; the commands live in tools/.
#include "tools/ToolCommand.h"

int main(int argc, char** argv) {
  return tools::RunToolMain(argc, argv);
}
