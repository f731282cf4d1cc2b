struct SettingsValues;
// Handed down: no OvantaOptions here.
int Wrap(const SettingsValues& options);
