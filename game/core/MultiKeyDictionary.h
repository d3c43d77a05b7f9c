#pragma once
// A two-level map: an outer key gives an inner map from the second key to the value.
#include <map>

template <class T1, class T2, class T3> class MultiKeyDictionary {
public:
    using Inner = std::map<T2, T3>;

    // The inner map of key1, created empty on first use.
    Inner& operator[](const T1& key1) { return maps_[key1]; }

    // Never creates an inner map.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto it = maps_.find(key1);
        return it != maps_.end() && it->second.count(key2) != 0;
    }
    bool ContainsKey(const T1& key1) const { return maps_.count(key1) != 0; }

    bool Remove(const T1& key1) { return maps_.erase(key1) != 0; }
    void Clear() { maps_.clear(); }
    std::size_t Count() const { return maps_.size(); }

    auto begin() { return maps_.begin(); }
    auto end() { return maps_.end(); }
    auto begin() const { return maps_.begin(); }
    auto end() const { return maps_.end(); }

private:
    std::map<T1, Inner> maps_;
};
