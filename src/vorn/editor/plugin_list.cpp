/*
 * Loads the scripts of the plugin folder one by one, describes each as a `PluginInfo` and settles
 * its key. The stored bindings are read before the first script is looked at, so a stored key wins
 * over a requested one. The bindings are then rewritten from the sorted list, so a key granted now
 * counts as a stored one on the next call.
 */
#include "vorn/editor/plugin_list.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/editor/editor_plugin.h"
#include "vorn/game/rules/game.h"

#include <set>

namespace Vorn {
namespace {

/// Hands out the keys. Those of the settings are taken from the start, and each belongs to the first that names it.
class PluginKeys
{
public:
    explicit PluginKeys(const Vector<PluginBinding>& bindings)
    {
        for (const PluginBinding& binding : bindings)
            if (!binding.key.empty() && mTaken.insert(binding.key).second)
                mKeyOfScript.emplace(binding.script, binding.key);
    }

    // A requested key is tested and reserved in one step. If two scripts without a stored key ask
    // for the same one, the first gets it; the second keeps an empty key and has `keyClash` set.
    void assignTo(PluginInfo& plugin)
    {
        if (const auto bound = mKeyOfScript.find(plugin.fileName); bound != mKeyOfScript.end())
            plugin.key = bound->second;
        else if (plugin.requestedKey.empty() || mTaken.insert(plugin.requestedKey).second)
            plugin.key = plugin.requestedKey;
        else
            plugin.keyClash = true;
    }

private:
    std::set<std::string> mTaken;
    std::map<std::string, std::string> mKeyOfScript;
};

/// A script that fails is listed too, so that it keeps its key and shows its error when it is run.
PluginInfo describePlugin(const std::string& folder, const std::string& fileName, Game* game, GridDatabase* database)
{
    EditorPlugin plugin(joinDir(folder, fileName), {}, database, game);
    std::string title;
    Vector<MenuItemPtr> options;
    // If either step fails, the menu is not run, `title` stays empty and the file name takes its
    // place below.
    if (plugin.prepareEnvironment() && plugin.loadScript(false))
        plugin.runGetArgsMenu(title, options);

    return {
        .title = title.empty() ? fileName : title,
        .fileName = fileName,
        .description = plugin.getDescription(),
        .requestedKey = plugin.getRequestedBinding(),
        .key = "",
    };
}

}  // namespace

Vector<PluginInfo> buildPluginList(Game* game, GridDatabase* database)
{
    const std::string& folder = game->getSettings()->getFolderManager()->pluginDir;
    const std::string extension = ".lua";
    Vector<std::string> fileNames;
    getFilesFromFolder(folder, fileNames, &extension, 1);

    Vector<PluginBinding>& bindings = game->getSettings()->getIniSettings()->pluginBindings;
    PluginKeys keys(bindings);
    Vector<PluginInfo> plugins;
    // Keys are given out in file order, before the sort, so titles have no say in who wins a
    // clash.
    for (const std::string& fileName : fileNames) {
        plugins.push_back(describePlugin(folder, fileName, game, database));
        keys.assignTo(plugins.back());
    }

    std::ranges::stable_sort(
        plugins, [](const PluginInfo& a, const PluginInfo& b) { return compareStringsNoCase(a.title, b.title) < 0; });

    // `bindings` refers to the settings themselves, so it may be cleared only now that `keys` has
    // copied from it. Bindings of scripts that are not in the folder drop out here.
    bindings.clear();
    for (const PluginInfo& plugin : plugins)
        if (!plugin.key.empty())
            bindings.push_back({plugin.key, plugin.fileName, plugin.description});
    return plugins;
}

}  // namespace Vorn
