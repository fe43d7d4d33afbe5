var searchData=
[
  ['invalidparametererror_0',['InvalidParameterError',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#aad52b0d7ce506dce07179b3692593ffba452f3c9ce2cf45e60ed4ba3623f68e11',1,'Orvane::Motion::AngleAdjustment']]],
  ['io_1',['IO',['../classOrvane_1_1Motion_1_1IO.html',1,'Orvane::Motion']]],
  ['io_2eh_2',['IO.h',['../IO_8h.html',1,'']]],
  ['isconnected_3',['IsConnected',['../classOrvane_1_1Motion_1_1System.html#a297d1e29a3252187a9943f61b6992424',1,'Orvane::Motion::System']]],
  ['isemergencyasserted_4',['IsEmergencyAsserted',['../classOrvane_1_1Motion_1_1System.html#a4e026d8582049ed3fdb53106f00b3bd9',1,'Orvane::Motion::System']]],
  ['iserror_5',['IsError',['../classOrvane_1_1Motion_1_1System.html#aa59d75b4b9e2b8e31c5743d8b62f46bc',1,'Orvane::Motion::System']]],
  ['isoriginreturnsucceed_6',['IsOriginReturnSucceed',['../classOrvane_1_1Motion_1_1AxisComponents.html#a8b2e150dc815af678047c1667d153934',1,'Orvane::Motion::AxisComponents']]]
];
