#pragma once

#include <tamble/Any.h>
#include <tamble/Object.h>

#include <exception>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TambleTest {

// Evaluated trees are owner cycles (a child holds its owner, the owner holds
// the child). Tests and fuzz harnesses cut every downward link once done, so
// that the sanitizers see only real leaks.
// Replaces every object and array value below the roots by an empty one, so
// that owner links (child to parent) no longer close a cycle.
inline void breakTrees(const std::vector<Tamble::Core::ObjectPtr>& roots) {
    using Tamble::Core::Any;
    using Tamble::Core::Object;
    using Tamble::Core::ObjectPtr;
    std::set<const Object*> seen;
    std::vector<ObjectPtr> pending(roots.begin(), roots.end());
    std::vector<Any> values;
    while (!pending.empty()) {
        ObjectPtr object = std::move(pending.back());
        pending.pop_back();
        if (!object || !seen.insert(object.get()).second)
            continue;
        std::vector<std::pair<std::string, Any>> entries;
        object->extractEntriesTo(entries);
        for (const auto& [name, value] : entries) {
            values.push_back(value);
            while (!values.empty()) {
                Any current = std::move(values.back());
                values.pop_back();
                if (current.isObject())
                    pending.push_back(current.asObject());
                else if (current.isArray())
                    for (const Any& element : current.asArray())
                        values.push_back(element);
            }
            try {
                if (value.isObject())
                    object->setDynamic(name, Any::fromObject(std::make_shared<Object>()));
                else if (value.isArray())
                    object->setDynamic(name, Any(std::vector<Any>{}));
            } catch (const std::exception&) {
                // A field that takes no plain object keeps its value.
            }
        }
    }
}

} // namespace TambleTest
