var searchData=
[
  ['isconnected_0',['IsConnected',['../classOrvane_1_1Motion_1_1System.html#a297d1e29a3252187a9943f61b6992424',1,'Orvane::Motion::System']]],
  ['isemergencyasserted_1',['IsEmergencyAsserted',['../classOrvane_1_1Motion_1_1System.html#a4e026d8582049ed3fdb53106f00b3bd9',1,'Orvane::Motion::System']]],
  ['iserror_2',['IsError',['../classOrvane_1_1Motion_1_1System.html#aa59d75b4b9e2b8e31c5743d8b62f46bc',1,'Orvane::Motion::System']]],
  ['isoriginreturnsucceed_3',['IsOriginReturnSucceed',['../classOrvane_1_1Motion_1_1AxisComponents.html#a8b2e150dc815af678047c1667d153934',1,'Orvane::Motion::AxisComponents']]]
];
