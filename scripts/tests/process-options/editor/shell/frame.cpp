// Reads the tab width from OvantaOptions() here: a comment, not a use.
int TabWidth()
{
    const char* text = "OvantaOptions()";
    return OvantaOptions().tabWidth + (text ? 0 : 1);
}

int Wrap(const SettingsValues& options)
{
    return options.lineWrap; // MyOvantaOptions and OvantaOptionsTable are other names
}
