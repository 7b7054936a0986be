// Heroes command the friends around them, and some creatures unnerve their enemies.
#pragma once

namespace kv {

// For every battle frame; each fortieth evaluates the auras and lets diseases grow worse.
void RunAuraEvaluation();

}  // namespace kv
