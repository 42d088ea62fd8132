#pragma once
// The display name of this application, quoted in messages from the start of the process on.

namespace suirei {

inline constexpr const char* kDisplayName = "翠嶺連動コンポーネント";

}  // namespace suirei
