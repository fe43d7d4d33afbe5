var searchData=
[
  ['getanalogvalue_0',['GetAnalogValue',['../classOrvane_1_1Motion_1_1IO.html#ad06f42f7cb58691798120eaa4dad9931',1,'Orvane::Motion::IO']]],
  ['getcurrenterrorcode_1',['GetCurrentErrorCode',['../classOrvane_1_1Motion_1_1System.html#a10d43d9140c3ad9ce846e598e795aee5',1,'Orvane::Motion::System']]],
  ['geterrorcode_2',['GetErrorCode',['../classOrvane_1_1Motion_1_1AxisComponents.html#a9fdd98b0dab32fe57976b744364140b4',1,'Orvane::Motion::AxisComponents']]],
  ['getportstate_3',['GetPortState',['../classOrvane_1_1Motion_1_1IO.html#ad17f3ab331007add8c05dd11cccd1bf8',1,'Orvane::Motion::IO']]],
  ['getprofilepacketsumindex_4',['GetProfilePacketSumIndex',['../classOrvane_1_1Motion_1_1Profile.html#a0d60b251a7b1d8c714320346632d9df0',1,'Orvane::Motion::Profile']]],
  ['getprofilestatus_5',['GetProfileStatus',['../classOrvane_1_1Motion_1_1Profile.html#a057af04260482b25e3cb9b2e3fca06d7',1,'Orvane::Motion::Profile']]],
  ['getstatus_6',['GetStatus',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#ac315ef7ea6d7b37964345a126cbc273a',1,'Orvane::Motion::AngleAdjustment']]],
  ['gettargetposition_7',['GetTargetPosition',['../classOrvane_1_1Motion_1_1AxisComponents.html#a3d776084abbf0e7ceb32911efa469eef',1,'Orvane::Motion::AxisComponents']]]
];
