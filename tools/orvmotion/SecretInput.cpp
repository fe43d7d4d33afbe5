/*
 * Wraps the shared secret helpers for the command line, turning a secret file error into a usage
 * error with the same text.
 */
#include "SecretInput.h"

#include "ToolError.h"
#include "sim/SecretFile.h"

namespace OrvTool {

std::string ReadSecretFromFile(const std::string& path) {
    try {
        return Orvane::Sim::ReadSecretFileLine(path, "password file");
    } catch (const Orvane::Sim::SecretFileError& error) {
        throw UsageError(error.what());
    }
}

void WipeSecret(std::string& secret) {
    Orvane::Sim::WipeSecretText(secret);
}

}  // namespace OrvTool
