var searchData=
[
  ['invalidparametererror_0',['InvalidParameterError',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#aad52b0d7ce506dce07179b3692593ffba452f3c9ce2cf45e60ed4ba3623f68e11',1,'Orvane::Motion::AngleAdjustment']]]
];
