/*
 * Registers the test types under the names that templates use, tying each JSON key to a member and
 * each operation name to a method. The tests find these types by name, so a string changed here no
 * longer matches their JSON.
 */
#include "test_types.h"

using namespace template_test;

// Fast is 7 and not 2, so a reader that took the position for the value would fail.
RT_REGISTER_ENUM(Mode, "Test.Mode") {
    type.Value("Off", Mode::Off).Value("Slow", Mode::Slow).Value("Fast", Mode::Fast);
}

// notRegistered is left out on purpose: the copy test expects it to stay at its default.
RT_REGISTER_TYPE(Limits, "Test.Limits") {
    type.Field("low", &Limits::low).Field("high", &Limits::high).Field("marker", &Limits::marker);
    type.Field("steps", &Limits::steps);
}

RT_REGISTER_TYPE(Receiver, "Test.Receiver") {
    type.Operation("Ping", &Receiver::Ping).Operation("SetOn", &Receiver::SetOn);
    type.Operation("SetCount", &Receiver::SetCount).Operation("SetRatio", &Receiver::SetRatio);
    type.Operation("SetLabel", &Receiver::SetLabel);
}

// Base brings in Receiver's operations, so they are not listed again.
RT_REGISTER_TYPE(Special, "Test.Special") {
    type.Base<Receiver>();
    type.Field("m_extra", &Special::m_extra);
}

RT_REGISTER_TYPE(Everything, "Test.Everything") {
    type.Field("m_flag", &Everything::m_flag).Field("m_count", &Everything::m_count);
    type.Field("m_speed", &Everything::m_speed).Field("m_precise", &Everything::m_precise);
    type.Field("m_label", &Everything::m_label).Field("m_mode", &Everything::m_mode);
    type.Field("m_v2", &Everything::m_v2).Field("m_v3", &Everything::m_v3).Field("m_v4", &Everything::m_v4);
    type.Field("m_colour", &Everything::m_colour).Field("m_rotation", &Everything::m_rotation);
    type.Field("m_values", &Everything::m_values).Field("m_names", &Everything::m_names);
    type.Field("m_modes", &Everything::m_modes);
    type.Field("m_target", &Everything::m_target).Field("m_receiver", &Everything::m_receiver);
    type.Field("m_anchor", &Everything::m_anchor).Field("m_targets", &Everything::m_targets);
    type.Field("m_sprite", &Everything::m_sprite).Field("m_sprites", &Everything::m_sprites);
    type.Field("m_item", &Everything::m_item);
    type.Field("m_limits", &Everything::m_limits).Field("m_ranges", &Everything::m_ranges);
    type.Field("m_onClick", &Everything::m_onClick);
    // Private in Everything, yet authored like the others.
    type.Field("m_secret", &Everything::m_secret);
}
