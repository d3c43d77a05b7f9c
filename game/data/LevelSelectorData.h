#pragma once
// One level's entry of the progress list: whether it was reached and whether it was won.
struct LevelSelectorData {
    int level = 0;
    bool reached = false;
    bool won = false;

    bool operator==(const LevelSelectorData&) const = default;
};
