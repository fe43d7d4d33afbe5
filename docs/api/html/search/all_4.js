var searchData=
[
  ['errorcode_0',['ErrorCode',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#aad52b0d7ce506dce07179b3692593ffb',1,'Orvane::Motion::AngleAdjustment::ErrorCode()'],['../classOrvane_1_1Motion_1_1AxisComponents.html#ac98e6d2bd6a0bf9e6a66a738ae1d14a4',1,'Orvane::Motion::AxisComponents::ErrorCode()'],['../classOrvane_1_1Motion_1_1Profile.html#ac3cec26e262d77e53f40b772eb28d1be',1,'Orvane::Motion::Profile::ErrorCode()'],['../classOrvane_1_1Motion_1_1System.html#a72cf584ff36bd6fe6351defeb9e3a386',1,'Orvane::Motion::System::ErrorCode()']]],
  ['export_2eh_1',['Export.h',['../Export_8h.html',1,'']]]
];
