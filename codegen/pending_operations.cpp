// The code generator's entry point until the generator is built: generates nothing.
#include "codegen/code_generator.h"

namespace zuv {

int generateCode(Editor&, const GenerateOptions&) { return 0; }

}  // namespace zuv
